// The runner of the Qt front-end tests: every test class in one executable, on the offscreen
// platform unless another one is asked for. A first argument that names a test class runs that
// class alone, with the arguments after it (test functions, -v2, ...); otherwise every class
// runs with all the arguments.
#include <QApplication>
#include <QDir>
#include <QObject>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kestrane {
std::unique_ptr<QObject> MakeCalculatorWindowTest();
std::unique_ptr<QObject> MakeWindowPartsTest();
std::unique_ptr<QObject> MakeEnergyConfigTest();
std::unique_ptr<QObject> MakeReportPasteTest();
std::unique_ptr<QObject> MakeCaptionsFitTest();
}  // namespace kestrane

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_UNIX
  // A private runtime folder keeps Qt quiet when the session has none.
  static QByteArray runtimeDir;
  if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
    char pattern[] = "/tmp/kestrane-qt-test-XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
      runtimeDir = pattern;
      qputenv("XDG_RUNTIME_DIR", runtimeDir);
    }
  }
#endif
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);

  struct TestClass {
    const char* name;
    std::unique_ptr<QObject> (*make)();
  };
  const TestClass classes[] = {
      {"CalculatorWindowTest", &kestrane::MakeCalculatorWindowTest},
      {"WindowPartsTest", &kestrane::MakeWindowPartsTest},
      {"EnergyConfigTest", &kestrane::MakeEnergyConfigTest},
      {"ReportPasteTest", &kestrane::MakeReportPasteTest},
      {"CaptionsFitTest", &kestrane::MakeCaptionsFitTest},
  };

  std::vector<char*> args(argv, argv + argc);
  const TestClass* only = nullptr;
  if (args.size() > 1) {
    for (const TestClass& c : classes) {
      if (std::strcmp(args[1], c.name) == 0) only = &c;
    }
    if (only != nullptr) args.erase(args.begin() + 1);
  }

  int failed = 0;
  for (const TestClass& c : classes) {
    if (only != nullptr && only != &c) continue;
    const std::unique_ptr<QObject> test = c.make();
    if (QTest::qExec(test.get(), static_cast<int>(args.size()), args.data()) != 0) ++failed;
  }
#ifdef Q_OS_UNIX
  if (!runtimeDir.isEmpty()) QDir(QString::fromLocal8Bit(runtimeDir)).removeRecursively();
#endif
  return failed == 0 ? 0 : 1;
}
