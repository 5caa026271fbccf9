// "Paste to Notepad" through the real widgets, with kestrane-script's simulated editor behind
// the editor port: the real input boxes ask the job and feeder names, the block is typed into
// the editor's document, and the feeder box is shown with the name selected.
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>
#include <string>

#include "tests/qt/calculator_fixture.h"

namespace kestrane {

class ReportPasteTest : public QObject, protected CalculatorFixture {
  Q_OBJECT

 private slots:
  void init() { SetUp(); }
  void cleanup() { TearDown(); }

  void pasteAsksTheNamesAndTypesTheBlock();
  void missingEditorDisablesTheButton();
  void savedReportIsTheEditorsDocument();
  void saveDialogOpensInTheDocumentsThenWhereTheLastReportWent_data();
  void saveDialogOpensInTheDocumentsThenWhereTheLastReportWent();

 private:
  // Answers the next input box with `answer` (its OK button), and remembers its title.
  void Answer(QString answer, QStringList& titles) {
    OnNextModal([this, answer, &titles](QWidget* modal) {
      auto* prompt = qobject_cast<QInputDialog*>(modal);
      QVERIFY(prompt != nullptr);
      titles << prompt->windowTitle();
      prompt->setTextValue(answer);
      prompt->accept();
      // The feeder name is asked right after the job name, in a box of its own.
      if (titles.size() == 1) Answer(QStringLiteral("F(1)+2"), titles);
    });
  }

  // Types `path` into the save dialog and accepts it, as OK does, whichever widget has the
  // focus. The dialog selects its suggested name again once it has read its folder in the
  // background: typed before that (or with a folder that moves the dialog elsewhere), a name
  // is lost, as it would be for a user that quick.
  static void Save(QFileDialog* dialog, const QString& path) {
    auto* folder = dialog->findChild<QFileSystemModel*>();
    QVERIFY(folder != nullptr);
    QSignalSpy read(folder, &QFileSystemModel::directoryLoaded);
    read.wait(1000);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name != nullptr);
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();
  }
};

void ReportPasteTest::pasteAsksTheNamesAndTypesTheBlock() {
  QVERIFY(binding_->TimerTick());
  QVERIFY(!Find<QGroupBox>("FeedNoLabel")->isVisible());
  QStringList titles;
  Answer(QStringLiteral("Job ^{END}"), titles);
  QTest::mouseClick(Find<QPushButton>("CmdPrint"), Qt::LeftButton);
  QCOMPARE(titles,
           (QStringList{QStringLiteral("Job Name ?"), QStringLiteral("Feeder name or number ?")}));

  QCOMPARE(editor_->editors().size(), std::size_t{1});
  const std::string& document = editor_->editors()[0].text;
  QVERIFY(document.starts_with("\nVoltage Drop Calculations for Job ^{END}\nDate: "));
  QVERIFY(document.find("\nFeeder - F(1)+2\nVoltage = 208 V, 3 Phase, I = 10.0 Ampers, PF = 1, ") !=
          std::string::npos);
  QVERIFY(document.ends_with(std::string(66, '-') + "\n"));

  // The feeder controls are shown, the caption tells the document, the name is selected.
  QVERIFY(Find<QGroupBox>("FeedNoLabel")->isVisible());
  QCOMPARE(Find<QPushButton>("CmdPrint")->text(), QStringLiteral("Paste to Notepad-Untitled"));
  auto* feedNo = Find<QLineEdit>("FeedNo");
  QTRY_VERIFY(feedNo->hasFocus());
  QCOMPARE(feedNo->text(), QStringLiteral("F(1)+2"));
  QCOMPARE(feedNo->selectedText(), QStringLiteral("F(1)+2"));
  QCOMPARE(app_->state().FeederCount, 1);
  QCOMPARE(app_->state().EditorTitle1, std::string("Untitled - Notepad"));
}

void ReportPasteTest::missingEditorDisablesTheButton() {
  editor_->SetMissing(true);
  QStringList titles;
  OnNextModal([this, &titles](QWidget* modal) {
    titles << modal->windowTitle();
    qobject_cast<QDialog*>(modal)->accept();  // the job name; then the start failure's box
    OnNextModal([&titles](QWidget* box) {
      titles << box->windowTitle();
      QTest::keyClick(box, Qt::Key_Return);
    });
  });
  QTest::mouseClick(Find<QPushButton>("CmdPrint"), Qt::LeftButton);
  QCOMPARE(titles, (QStringList{QStringLiteral("Job Name ?"), QStringLiteral("Kestrane")}));
  QCOMPARE(dialogs_->messages.size(), std::size_t{1});
  QVERIFY(dialogs_->messages[0].starts_with("An unexpected error occurred"));
  auto* button = Find<QPushButton>("CmdPrint");
  QVERIFY(!button->isEnabled());
  QCOMPARE(button->text(), QStringLiteral("Paste to Notepad"));
  QCOMPARE(button->height(), Px(615));
  QVERIFY(!Find<QGroupBox>("FeedNoLabel")->isVisible());
}

void ReportPasteTest::savedReportIsTheEditorsDocument() {
  QVERIFY(binding_->TimerTick());
  QAction* save = MenuAction(CalculatorWindow(), "MnuSaveReport");
  QAction* copy = MenuAction(CalculatorWindow(), "MnuCopyReport");
  QVERIFY(save != nullptr && copy != nullptr);
  QVERIFY(!save->isEnabled());  // nothing typed yet
  QStringList titles;
  Answer(QStringLiteral("Job 7"), titles);
  MenuAction(CalculatorWindow(), "MnuPaste")->trigger();
  QCOMPARE(titles.size(), 2);
  QVERIFY(save->isEnabled());
  QVERIFY(copy->isEnabled());

  // The save dialog of the desktop, answered with a file in the program's folder.
  const QString path = dir_->filePath(QStringLiteral("job report.txt"));
  QString dialogTitle;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    dialogTitle = dialog->windowTitle();
    Save(dialog, path);
  });
  save->trigger();
  QCOMPARE(dialogTitle, QStringLiteral("Save Report As"));
  const std::string& document = editor_->editors()[0].text;
  QCOMPARE(files_->Read(path.toStdString(), 1 << 20).value_or(std::string()), document);

  copy->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), Q(document));

  // Cancelled: nothing changes.
  OnNextModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  save->trigger();
  QCOMPARE(files_->Read(path.toStdString(), 1 << 20).value_or(std::string()), document);
}

namespace {

// An environment variable set for the life of the object, then put back as it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QString& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value.toLocal8Bit());
  }
  ~ScopedEnv() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

}  // namespace

void ReportPasteTest::saveDialogOpensInTheDocumentsThenWhereTheLastReportWent_data() {
  QTest::addColumn<bool>("hasDocuments");  // whether the user's home holds a documents folder
  QTest::newRow("documents folder") << true;
  QTest::newRow("no documents folder") << false;
}

void ReportPasteTest::saveDialogOpensInTheDocumentsThenWhereTheLastReportWent() {
  // A fresh home of its own, with no folder names configured for the desktop.
  QFETCH(bool, hasDocuments);
  const QString home = dir_->filePath(QStringLiteral("home"));
  const QString documents = home + QStringLiteral("/Documents");
  const QString reports = dir_->filePath(QStringLiteral("reports"));
  QVERIFY(QDir().mkpath(hasDocuments ? documents : home));
  QVERIFY(QDir().mkpath(reports));
  const ScopedEnv homeEnv("HOME", home);
  const ScopedEnv configEnv("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
  QVERIFY(binding_->TimerTick());
  QStringList titles;
  Answer(QStringLiteral("Job 7"), titles);
  MenuAction(CalculatorWindow(), "MnuPaste")->trigger();
  QAction* save = MenuAction(CalculatorWindow(), "MnuSaveReport");
  QVERIFY(save->isEnabled());

  // Each dialog's folder; the first one saves the report into another folder.
  QStringList opened;
  const QString path = reports + QStringLiteral("/job.txt");
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    opened << dialog->directory().absolutePath();
    Save(dialog, path);
  });
  save->trigger();
  QVERIFY(QFileInfo::exists(path));
  QString suggested;
  OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY(dialog != nullptr);
    opened << dialog->directory().absolutePath();
    suggested = dialog->selectedFiles().value(0);
    dialog->reject();
  });
  save->trigger();
  QCOMPARE(opened, (QStringList{hasDocuments ? documents : home, reports}));
  QCOMPARE(suggested, reports + QStringLiteral("/Report.txt"));
}

std::unique_ptr<QObject> MakeReportPasteTest() {
  return std::make_unique<ReportPasteTest>();
}

}  // namespace kestrane

#include "report_paste_test.moc"
