// Every caption the windows show fits its control, in the desktop program's look, at the scale
// the test runs at (the suite runs it at 100 %, 150 % and 200 %): a label shows all its lines
// with their descenders, a button, option or check box its whole text, a frame its title. The
// windows are shown in states that give the longest captions. Prompts and message boxes are
// wide enough for the window manager to show their whole titles.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <functional>
#include <memory>

#include "tests/qt/calculator_fixture.h"
#include "window/area.h"

namespace kestrane {
namespace {

// What is cut off in one widget, or an empty text.
QString Cut(QWidget* widget) {
  const QString name = widget->window()->objectName() + QLatin1Char('.') + widget->objectName();
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text().isEmpty() || !label->pixmap().isNull()) return {};
    const QRect room = label->contentsRect();
    const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRect needed =
        label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, label->text());
    if (needed.width() <= room.width() && needed.height() <= room.height()) return {};
    return QStringLiteral("%1 \"%2\" needs %3x%4 px, has %5x%6")
        .arg(name, label->text())
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (button->text().isEmpty()) return {};
    const QStyle* style = button->style();
    int needed = button->fontMetrics().horizontalAdvance(button->text());
    if (qobject_cast<QRadioButton*>(button) != nullptr) {
      needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button);
    } else if (qobject_cast<QCheckBox*>(button) != nullptr) {
      needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    } else {
      needed += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    const int height = button->fontMetrics().height();
    if (needed <= button->width() && height <= button->height()) return {};
    return QStringLiteral("%1 \"%2\" needs %3x%4 px, has %5x%6")
        .arg(name, button->text())
        .arg(needed)
        .arg(height)
        .arg(button->width())
        .arg(button->height());
  }
  if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
    if (frame->title().isEmpty()) return {};
    // The title stands in the top border, a few pixels in from the left edge.
    const int needed = frame->fontMetrics().horizontalAdvance(frame->title()) + 8;
    if (needed <= frame->width()) return {};
    return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
        .arg(name, frame->title())
        .arg(needed)
        .arg(frame->width());
  }
  return {};
}

// What is cut off of a window's title in the window manager's title bar, or an empty text. A
// title bar shows the title in a bold face, commonly larger than the dialogs' text (here the
// application's face, bold and a fifth larger, at the window's DPI), beside the window's icon
// and three buttons that are each at least as wide as the title's line is high.
QString TitleCut(QWidget* window) {
  QFont font = QApplication::font(window);
  font.setBold(true);
  if (font.pointSizeF() > 0) {
    font.setPointSizeF(font.pointSizeF() * 1.2);
  } else {
    font.setPixelSize(font.pixelSize() * 6 / 5);
  }
  const QFontMetrics metrics(font, window);
  const int needed = metrics.horizontalAdvance(window->windowTitle()) + 4 * metrics.height();
  if (needed <= window->width()) return {};
  return QStringLiteral("%1 \"%2\" needs %3 px, has %4")
      .arg(window->objectName(), window->windowTitle())
      .arg(needed)
      .arg(window->width());
}

// What of a window does not fit the screen's work area, or cannot be brought into sight: the
// window with its title bar and borders must lie within the work area; where the design is
// larger than that, it scrolls, and each of its buttons and fields scrolled into sight lies
// whole within the window. A design that fits is shown whole, without scroll bars.
QStringList Unfit(QWidget* window) {
  QStringList unfit;
  const QRect work = window->screen()->availableGeometry();
  // Where the platform gives the window no frame, the title bar and borders are reckoned as
  // the binding reckons them: at least 24 pixels of title and 4 of border on each side.
  const QRect framed = window->frameGeometry() != window->geometry()
                           ? window->frameGeometry()
                           : window->geometry().adjusted(-4, -24, 4, 4);
  if (!work.contains(framed)) {
    unfit << QStringLiteral("%1 at %2,%3 %4x%5 with its frame, outside the work area %6x%7")
                 .arg(window->objectName())
                 .arg(framed.x())
                 .arg(framed.y())
                 .arg(framed.width())
                 .arg(framed.height())
                 .arg(work.width())
                 .arg(work.height());
  }
  auto* scroll = window->findChild<QScrollArea*>();
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    const bool reachable = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                           qobject_cast<QLineEdit*>(widget) != nullptr ||
                           qobject_cast<QComboBox*>(widget) != nullptr;
    if (!reachable || widget->objectName().isEmpty() || !widget->isVisibleTo(window)) continue;
    // A control that the design keeps outside its area (the phase flag field) is not for use.
    QWidget* area = scroll != nullptr ? scroll->widget() : window;
    if (!area->rect().intersects(QRect(widget->mapTo(area, QPoint(0, 0)), widget->size()))) {
      continue;
    }
    if (scroll != nullptr) {
      // The whole control, not only its caret.
      const QRect onPage(widget->mapTo(area, QPoint(0, 0)), widget->size());
      scroll->ensureVisible(onPage.center().x(), onPage.center().y(), onPage.width() / 2 + 1,
                            onPage.height() / 2 + 1);
    }
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    const QRect sight = scroll != nullptr ? QRect(scroll->viewport()->mapTo(window, QPoint(0, 0)),
                                                  scroll->viewport()->size())
                                          : window->rect();
    if (!sight.contains(place)) {
      unfit << QStringLiteral("%1.%2 at %3,%4 %5x%6 out of sight %7x%8")
                   .arg(window->objectName(), widget->objectName())
                   .arg(place.x())
                   .arg(place.y())
                   .arg(place.width())
                   .arg(place.height())
                   .arg(sight.width())
                   .arg(sight.height());
    }
  }
  return unfit;
}

}  // namespace

class CaptionsFitTest : public QObject, protected CalculatorFixture {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The look of the desktop program (app/kestrane_main.cpp).
    if (QStyleFactory::keys().contains(QStringLiteral("Windows"), Qt::CaseInsensitive)) {
      QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    }
  }
  void init() { SetUp(); }
  void cleanup() { TearDown(); }

  void calculatorCaptionsFitInEveryState_data();
  void calculatorCaptionsFitInEveryState();
  void companionCaptionsFit();
  void menuBarShowsEveryItem();
  void everyWindowFitsTheWorkArea();
  void everyHintFitsTheStatusLine();
  void promptTitlesFit();
  void messageBoxTitlesFit_data();
  void messageBoxTitlesFit();

 private:
  // Runs lines of user actions on the model: "type V \"480\"" (keys), "text A \"100\"" (a
  // replaced text), "choose ComWS 9", "click SPh", "tick".
  void Run(const QString& script);
  // The cut captions of every visible widget of a window.
  QStringList CutCaptions(const char* form) {
    binding_->Sync();
    QCoreApplication::processEvents();
    QStringList cut;
    QWidget* window = binding_->Window(form);
    if (window == nullptr) return {QStringLiteral("no window %1").arg(QLatin1String(form))};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      if (!widget->isVisibleTo(window) || widget->objectName().isEmpty()) continue;
      const QString problem = Cut(widget);
      if (!problem.isEmpty()) cut.append(problem);
    }
    return cut;
  }
};

void CaptionsFitTest::calculatorCaptionsFitInEveryState_data() {
  QTest::addColumn<QString>("script");
  QTest::newRow("start") << QString();
  QTest::newRow("a feeder with results")
      << QStringLiteral("type V \"480\"\ntext A \"100\"\nchoose ComWS 9\ntext L \"150\"\ntick");
  QTest::newRow("largest copper, free air")
      << QStringLiteral("type V \"600\"\ntext A \"9999\"\nchoose ComWS 20\ntext L \"9999\"\ntick");
  QTest::newRow("single phase, aluminium, metres, CEC") << QStringLiteral(
      "click SPh\nclick OptAL\nclick CmdUnit\nclick NECCommd\ntype V \"347\"\n"
      "text A \"350\"\ntick");
  QTest::newRow("power drives the current")
      << QStringLiteral("text W \"250000\"\nclick OptPF08\ntick\ntick");
  QTest::newRow("a motor load") << QStringLiteral("type V \"460\"\nchoose ComHP 10\ntick");
}

void CaptionsFitTest::Run(const QString& script) {
  for (const QString& line : script.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList words = line.split(QLatin1Char(' '));
    const QString verb = words.at(0);
    if (verb == QLatin1String("tick")) {
      QVERIFY(binding_->TimerTick());
      continue;
    }
    Control& c = C(words.at(1).toStdString());
    const QString rest = line.section(QLatin1Char(' '), 2);
    const std::string quoted = rest.mid(1, rest.size() - 2).toStdString();
    FormModel& model = app_->model();
    if (verb == QLatin1String("type")) {
      for (char ch : quoted) model.UserKeyPress(c, static_cast<char32_t>(ch));
    } else if (verb == QLatin1String("text")) {
      model.UserReplaceText(c, quoted);
    } else if (verb == QLatin1String("choose")) {
      model.UserChoose(c, rest.toInt());
    } else {
      model.UserClick(c);
    }
  }
}

void CaptionsFitTest::calculatorCaptionsFitInEveryState() {
  QFETCH(QString, script);
  Run(script);
  QVERIFY(binding_->TimerTick());
  const QStringList cut = CutCaptions("Dizav");
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("\n"))));
}

void CaptionsFitTest::companionCaptionsFit() {
  FormModel& model = app_->model();
  model.UserClick(C("Frame3D13"));
  QStringList cut = CutCaptions("Phases");
  model["Phases"].Unload();
  model.UserClick(C("CmdAbout"));
  cut += CutCaptions("About");
  model["About"].Unload();
  model.UserClick(C("Command2"));
  cut += CutCaptions("EffCon");
  model["EffCon"].Unload();
  // Size and Length with its longest lines: a grounding conductor grown with the phase
  // conductors, rows that the breaker does not protect, a present size that does not carry
  // the load.
  // Under the NEC 2023 tables, with the 60 C option among the terminals.
  if (C("NECCommd").caption() != "NEC") model.UserClick(C("NECCommd"));
  model.UserClick(C("MnuNec2023"));
  Run(QStringLiteral("type V \"480\"\ntext A \"240\"\ntext L \"1000\"\ntick\nclick MnuSolve"));
  model.UserReplaceText(model["Solve"]["Limit"], "4");
  model.UserReplaceText(model["Solve"]["Breaker"], "1000");
  QVERIFY(binding_->TimerTick());
  QVERIFY(!model["Solve"]["MaxLengthNote"].caption().empty());
  QVERIFY(model["Solve"]["Protection"].caption().find("Not protected") == 0);
  QVERIFY(model["Solve"]["Term60"].visible());
  cut += CutCaptions("Solve");
  model["Solve"].Unload();
  model.UserClick(C("MnuDc"));
  cut += CutCaptions("Dc");
  model["Dc"].Unload();
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("\n"))));
}

void CaptionsFitTest::menuBarShowsEveryItem() {
  // Every menu of the bar stands whole inside it with its whole caption, none in the bar's
  // overflow menu; a click on it opens it.
  QWidget* window = CalculatorWindow();
  auto* bar = window->findChild<QMenuBar*>(QStringLiteral("MenuBar"));
  QVERIFY(bar != nullptr);
  QCOMPARE(bar->actions().size(), 4);  // File, Tools, Tables, Help
  for (QAction* item : bar->actions()) {
    const QString caption = item->text().remove(QLatin1Char('&'));
    const QRect place = bar->actionGeometry(item);
    const QString where = QStringLiteral("\"%1\" at %2,%3 %4x%5 in a bar of %6x%7")
                              .arg(caption)
                              .arg(place.x())
                              .arg(place.y())
                              .arg(place.width())
                              .arg(place.height())
                              .arg(bar->width())
                              .arg(bar->height());
    QVERIFY2(!place.isEmpty() && bar->rect().contains(place), qPrintable(where));
    QVERIFY2(place.width() >= bar->fontMetrics().horizontalAdvance(caption), qPrintable(where));
    QVERIFY2(place.height() >= bar->fontMetrics().height(), qPrintable(where));
    QVERIFY2(bar->actionAt(place.center()) == item, qPrintable(where));
  }
  // The overflow button is the toolkit's only child button of the bar.
  for (QWidget* overflow : bar->findChildren<QWidget*>()) {
    QVERIFY2(!overflow->isVisible() || qobject_cast<QMenu*>(overflow) != nullptr,
             qPrintable(overflow->metaObject()->className()));
  }
  // The design's area starts below the bar (in the window itself, or on its page that scrolls
  // where the screen is too small for the window).
  QCOMPARE(Find<QWidget>("Frame3D13")->mapTo(window, QPoint(0, 0)).y(), bar->height() + Px(90));

  for (QAction* item : bar->actions()) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == item->menu(), kPatience);
    item->menu()->close();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, kPatience);
  }
}

void CaptionsFitTest::everyWindowFitsTheWorkArea() {
  // The calculator window, each window of the menus and the disclaimer, on the screen the test
  // runs on (the suite runs it at 200 % on a 1280 x 800 laptop screen too, where Size and
  // Length is taller than the work area).
  FormModel& model = app_->model();
  QStringList unfit = Unfit(CalculatorWindow());
  int scrolled = CalculatorWindow()->findChild<QScrollArea*>() != nullptr ? 1 : 0;
  int checked = 1;
  for (const WindowRegistration* registration : WindowRegistrations()) {
    if (registration->design == nullptr || registration->menu.name.empty()) continue;
    const std::string form(registration->design().name);
    bool seenModal = false;
    OnNextModal([&](QWidget* window) {
      seenModal = true;
      unfit += Unfit(window);
      scrolled += window->findChild<QScrollArea*>() != nullptr ? 1 : 0;
      model[form].Unload();
    });
    model.UserClick(C(std::string(registration->menu.name)));
    binding_->Sync();
    QCoreApplication::processEvents();
    if (!seenModal) {
      OnNextModal(nullptr);
      QWidget* window = binding_->Window(form);
      QVERIFY2(window != nullptr && window->isVisible(), form.c_str());
      unfit += Unfit(window);
      scrolled += window->findChild<QScrollArea*>() != nullptr ? 1 : 0;
      model[form].Unload();
    }
    ++checked;
  }
  // The disclaimer, from the About window's "Read Me".
  model.UserClick(C("CmdAbout"));
  OnNextModal([&](QWidget* window) {
    unfit += Unfit(window);
    scrolled += window->findChild<QScrollArea*>() != nullptr ? 1 : 0;
    ++checked;
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("Command3"));
    QVERIFY(ok != nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  model.UserClick(model["About"]["Command2"]);
  QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join(QLatin1String("\n"))));
  QVERIFY(checked >= 8);
  // What scrolls depends on the screen: none of them on a screen large enough.
  const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
  if (room.width() >= 1000 && room.height() >= 700) QCOMPARE(scrolled, 0);
  qInfo("%d windows checked on a work area of %dx%d, %d of them scroll", checked, room.width(),
        room.height(), scrolled);
}

void CaptionsFitTest::everyHintFitsTheStatusLine() {
  // The pointer over every control and the focus in every field, in both codes and at a load
  // that colours the ampacity each way.
  FormModel& model = app_->model();
  QStringList cut;
  QSet<QString> seen;
  const auto hintsOfEveryControl = [&] {
    for (const auto& control : Dizav().controls()) {
      model.UserHover(*control);
      if (control->CanFocus() && control->Usable()) model.UserFocus(*control);
      binding_->Sync();
      auto* status = Find<QLabel>("Stat");
      if (seen.contains(status->text())) continue;
      seen.insert(status->text());
      const QString problem = Cut(status);
      if (!problem.isEmpty()) cut.append(problem);
    }
  };
  for (const char* current : {"10", "22", "40"}) {
    model.UserReplaceText(C("A"), current);
    QVERIFY(binding_->TimerTick());
    hintsOfEveryControl();
  }
  model.UserClick(C("NECCommd"));
  hintsOfEveryControl();
  QVERIFY(seen.size() > 20);
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("\n"))));
}

void CaptionsFitTest::promptTitlesFit() {
  // The job and feeder prompts of "Paste to Notepad", as the program opens them.
  QStringList titles, cut;
  std::function<void(QWidget*)> answer = [&](QWidget* modal) {
    auto* prompt = qobject_cast<QInputDialog*>(modal);
    QVERIFY(prompt != nullptr);
    titles << prompt->windowTitle();
    const QString problem = TitleCut(prompt);
    if (!problem.isEmpty()) cut << problem;
    prompt->setTextValue(QStringLiteral("F1"));
    prompt->accept();
    if (titles.size() == 1) OnNextModal(answer);
  };
  OnNextModal(answer);
  QTest::mouseClick(Find<QPushButton>("CmdPrint"), Qt::LeftButton);
  QCOMPARE(titles,
           (QStringList{QStringLiteral("Job Name ?"), QStringLiteral("Feeder name or number ?")}));
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("\n"))));
}

void CaptionsFitTest::messageBoxTitlesFit_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("title");
  QTest::newRow("out of range") << QStringLiteral("type V \"1000000\"")
                                << QStringLiteral("Out of range");
  QTest::newRow("ampacity note") << QStringLiteral("click Ampacit")
                                 << QStringLiteral("Maximum Conductor Ampacity");
  QTest::newRow("motor advice") << QStringLiteral("tick\ntext V \"120\"\nchoose ComHP 10")
                                << QStringLiteral("Message");
  QTest::newRow("energy tip") << QStringLiteral(
                                     "type V \"480\"\ntext A \"100\"\nchoose ComWS 9\n"
                                     "text L \"150\"\ntick\nclick Command1")
                              << QStringLiteral("Feeder Efficiency Tip");
}

void CaptionsFitTest::messageBoxTitlesFit() {
  QFETCH(QString, script);
  QFETCH(QString, title);
  QString seen, cut;
  OnNextModal([&](QWidget* box) {
    seen = box->windowTitle();
    cut = TitleCut(box);
    QTest::keyClick(box, Qt::Key_Return);
  });
  Run(script);
  QCOMPARE(seen, title);
  QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

std::unique_ptr<QObject> MakeCaptionsFitTest() {
  return std::make_unique<CaptionsFitTest>();
}

}  // namespace kestrane

#include "captions_fit_test.moc"
