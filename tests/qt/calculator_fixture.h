// The fixture of the Qt front-end tests: a fresh calculator in a temporary program directory,
// bound to real widgets on the offscreen platform, with the 50 ms clock stopped (the tests tick
// by hand) and a watchdog that fails the test on any modal box that the test did not expect.
// A test class derives from QObject first and from this fixture second, and calls SetUp from
// its init() and TearDown from its cleanup().
#pragma once

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "frontends/qt/form_binding.h"
#include "frontends/qt/qt_ports.h"
#include "frontends/script/script_ports.h"
#include "platform/disk_files.h"
#include "window/kestrane_app.h"

namespace kestrane {

inline QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The item of a window's menu bar that stands for a control of kind menu, or null.
inline QAction* MenuAction(QWidget* window, std::string_view name) {
  if (window == nullptr) return nullptr;
  for (QAction* action : window->findChildren<QAction*>(Q(name))) {
    if (!action->text().isEmpty() || action->isSeparator()) return action;
  }
  return nullptr;
}

// Whether the action shows the control's properties.
inline bool ActionShowsItem(const QAction* action, const Control& c) {
  return (action->isSeparator() || action->text() == Q(c.caption())) &&
         action->isEnabled() == c.enabled() && action->isVisible() == c.visible() &&
         action->isChecked() == c.value();
}

// The height of a window's menu bar, 0 without one.
inline int MenuBarHeight(QWidget* window) {
  auto* bar = window != nullptr ? window->findChild<QMenuBar*>(QStringLiteral("MenuBar")) : nullptr;
  return bar != nullptr ? bar->height() : 0;
}

// Twips to pixels at the primary screen's logical DPI.
inline int Px(double twips) {
  return static_cast<int>(
      std::lround(twips * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 1440.0));
}

// The offscreen platform reports what it cannot do for a shown or raised window; that says
// nothing here. The filter goes in front of the test runner's own handler while a test runs.
class QuietOffscreenWarnings {
 public:
  QuietOffscreenWarnings() { previous() = qInstallMessageHandler(&Filter); }
  ~QuietOffscreenWarnings() { qInstallMessageHandler(previous()); }
  QuietOffscreenWarnings(const QuietOffscreenWarnings&) = delete;
  QuietOffscreenWarnings& operator=(const QuietOffscreenWarnings&) = delete;

 private:
  static QtMessageHandler& previous() {
    static QtMessageHandler handler = nullptr;
    return handler;
  }
  static void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("This plugin does not support propagateSizeHints()")) ||
        message.contains(QLatin1String("This plugin does not support raise()")) ||
        message.contains(QLatin1String("This plugin does not support grabbing the keyboard"))) {
      return;
    }
    if (previous() != nullptr) previous()(type, context, message);
  }
};

// Message boxes and prompts go to the real Qt boxes. Beeps and message texts are counted, and
// the boxes and beeps are also recorded the way the script driver records them, so that a
// snapshot of this calculator can be laid beside one of kestrane-script.
class SpyDialogs final : public Dialogs {
 public:
  void MessageBox(std::string_view text, int style, std::string_view title) override {
    messages.emplace_back(text);
    record.MessageBox(text, style, title);
    real.MessageBox(text, style, title);
  }
  std::string InputBox(std::string_view message, std::string_view title,
                       std::string_view defaultAnswer) override {
    return real.InputBox(message, title, defaultAnswer);
  }
  void Beep() override {
    ++beeps;
    record.Beep();
  }
  std::optional<std::string> SaveFileName(std::string_view title,
                                          std::string_view suggested) override {
    return real.SaveFileName(title, suggested);
  }

  QtDialogs real;
  script::ScriptDialogs record;  // shows nothing: only the list of boxes and the beeps
  int beeps = 0;
  std::vector<std::string> messages;
};

class CalculatorFixture {
 public:
  CalculatorFixture() {
    watchdog_.setInterval(10);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { Watch(); });
  }
  virtual ~CalculatorFixture() = default;
  CalculatorFixture(const CalculatorFixture&) = delete;
  CalculatorFixture& operator=(const CalculatorFixture&) = delete;

 protected:
  // A fresh calculator with a valid configuration in its program directory (NEC tables,
  // lengths in feet), shown and active.
  void SetUp() {
    quiet_ = std::make_unique<QuietOffscreenWarnings>();
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    const std::string programDir = QDir::toNativeSeparators(dir_->path()).toStdString();
    const std::string userDir =
        QDir::toNativeSeparators(dir_->filePath(QStringLiteral("user"))).toStdString();
    dialogs_ = std::make_unique<SpyDialogs>();
    system_ = std::make_unique<QtSystem>(programDir, userDir);
    files_ = std::make_unique<DiskFiles>();
    editor_ = std::make_unique<script::ScriptEditor>();
    platform_ = std::make_unique<Platform>(Platform{*dialogs_, *system_, *files_, *editor_});

    ConfigRecord record = InitialConfigRecord();
    record.Country = "NEC";
    record.metric = 0;
    const std::string configPath = programDir + std::string(files_->Separator()) + "KT32.ini";
    QVERIFY(WriteConfigFile(*files_, configPath, record));
    configBytes_ = files_->Read(configPath, 4096).value_or(std::string());
    QVERIFY(!configBytes_.empty());

    unexpectedModals_.clear();
    onModal_ = nullptr;
    mainClosed_ = 0;
    watchdog_.start();

    app_ = std::make_unique<KestraneApp>(*platform_);
    binding_ = std::make_unique<FormBinding>(app_->model());
    dialogs_->real.SetBeforeModal([this] { binding_->Sync(); });
    binding_->SetOnMainClosed([this] { ++mainClosed_; });
    binding_->Start();
    binding_->StopClock();  // the tests tick by hand
    app_->Start();
    binding_->Sync();

    QWidget* window = CalculatorWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QCoreApplication::processEvents();
  }

  void TearDown() {
    watchdog_.stop();
    binding_.reset();
    app_.reset();
    platform_.reset();
    editor_.reset();
    files_.reset();
    system_.reset();
    dialogs_.reset();
    dir_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    quiet_.reset();
    QVERIFY2(unexpectedModals_.isEmpty(), qPrintable(unexpectedModals_.join(QLatin1String("; "))));
  }

  Form& Dizav() { return app_->model()["Dizav"]; }
  Control& C(std::string_view name) { return Dizav()[name]; }
  QWidget* CalculatorWindow() { return binding_->Window("Dizav"); }
  // A widget of the calculator window by its control's name.
  template <class W>
  W* Find(std::string_view name) {
    QWidget* window = CalculatorWindow();
    if (window == nullptr) return nullptr;
    return window->findChild<W*>(Q(name));
  }
  // How long a loaded machine may take to show what the test waits for, in ms.
  static constexpr int kPatience = 30000;
  // The user clicks a field of any window, selects its whole text and types `text` over it;
  // each step waits until the window and the model agree.
  void Retype(QLineEdit* edit, const QString& text) {
    QVERIFY(edit != nullptr);
    Form* form = app_->model().FindForm(edit->window()->objectName().toStdString());
    QVERIFY(form != nullptr);
    Control& control = (*form)[edit->objectName().toStdString()];
    edit->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(edit->window(), kPatience));
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus() && app_->model().focus() == &control, kPatience);
    // The model's own selection on entry is shown once the focus has settled; the user's
    // select-all counts after that.
    QDeadlineTimer deadline(kPatience);
    for (;;) {
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QCoreApplication::processEvents();
      const bool whole = control.selStart() == 0 && control.selLength() == edit->text().size() &&
                         edit->selectedText() == edit->text();
      if (whole || deadline.hasExpired()) break;
      QTest::qWait(10);
    }
    QCOMPARE(edit->selectedText(), edit->text());
    QTest::keyClicks(edit, text);
    QCOMPARE(Q(control.text()), text);
  }
  // Runs `handler` on the next modal box instead of failing on it.
  void OnNextModal(std::function<void(QWidget*)> handler) { onModal_ = std::move(handler); }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<SpyDialogs> dialogs_;
  std::unique_ptr<QtSystem> system_;
  std::unique_ptr<DiskFiles> files_;
  std::unique_ptr<script::ScriptEditor> editor_;  // the simulated editor of kestrane-script
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<KestraneApp> app_;
  std::unique_ptr<FormBinding> binding_;
  std::string configBytes_;  // the bytes of KT32.ini that the calculator started with
  int mainClosed_ = 0;

 private:
  // A modal box that no test expects fails the test and is closed, so that the run goes on.
  void Watch() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    if (onModal_) {
      auto handler = std::move(onModal_);
      onModal_ = nullptr;
      handler(modal);
      return;
    }
    QString what = modal->objectName() + QLatin1String(": ") + modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) what += QLatin1String(" - ") + box->text();
    unexpectedModals_.append(what);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else if (Form* form = app_->model().FindForm(modal->objectName().toStdString())) {
      form->Unload();
      binding_->Sync();
    }
  }

  std::unique_ptr<QuietOffscreenWarnings> quiet_;
  QTimer watchdog_;
  std::function<void(QWidget*)> onModal_;
  QStringList unexpectedModals_;
};

}  // namespace kestrane
