/*
 * Implements the dialog and system ports with Qt, and converts between twips and pixels. Both
 * modal boxes go through PrepareModal before they ask Owner for a parent, so the parent is chosen
 * from the windows as the callback left them. Texts cross this boundary as UTF-8 on the port side
 * and QString on the Qt side. Folders given to the constructor win over the ones found at run
 * time.
 */
#include "platform/qt/qt_ports.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <cmath>

namespace kestrane {
namespace {

QString ToQString(std::string_view text) {
  // The length is passed because a string_view need not end in a zero byte.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon IconOfStyle(int style) {
  // The mask keeps the icon bits and drops the button bits: 48 and 49 both give 48, a warning.
  switch (style & 0x70) {
    case kMsgStop:
      return QMessageBox::Critical;
    case 32:
      return QMessageBox::Question;
    case kMsgExclamation:
      return QMessageBox::Warning;
    case kMsgInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// A box without a title of its own carries the program's name.
QString TitleOrProgramName(std::string_view title) {
  return title.empty() ? QStringLiteral("Kestrane") : ToQString(title);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dialogs

// The box stands over the modal window or the active window; when the program is in the
// background, over its main window.
QWidget* QtDialogs::Owner() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // Dialogs and popups have other window types, so they are passed over here.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->windowType() == Qt::Window) return window;
  }
  return nullptr;
}

void QtDialogs::PrepareModal() {
  // Counted before the callback runs, so the count already includes the box about to open.
  ++opened_;
  if (beforeModal_) beforeModal_();
}

void QtDialogs::MessageBox(std::string_view text, int style, std::string_view title) {
  PrepareModal();
  QMessageBox box(IconOfStyle(style), TitleOrProgramName(title), ToQString(text), QMessageBox::Ok,
                  Owner());
  box.setObjectName(QStringLiteral("MessageBox"));
  // Without this Qt may take a text with markup-like characters for rich text and not show it as
  // written.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

std::string QtDialogs::InputBox(std::string_view message, std::string_view title,
                                std::string_view defaultAnswer) {
  PrepareModal();
  QInputDialog prompt(Owner());
  prompt.setObjectName(QStringLiteral("InputBox"));
  prompt.setInputMode(QInputDialog::TextInput);
  prompt.setWindowTitle(TitleOrProgramName(title));
  prompt.setLabelText(ToQString(message));
  prompt.setTextValue(ToQString(defaultAnswer));
  // Cancel and an accepted empty field give the same result; the caller cannot tell them apart.
  if (prompt.exec() != QDialog::Accepted) return {};
  return prompt.textValue().toStdString();
}

void QtDialogs::Beep() {
  QApplication::beep();
}

// ---------------------------------------------------------------------------------------------
// System

QtSystem::QtSystem(std::string programDir, std::string userConfigDir)
    : programDir_(std::move(programDir)), userConfigDir_(std::move(userConfigDir)) {}

std::string QtSystem::ShortDate() {
  return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

ScreenSize QtSystem::Screen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the size is 0 by 0, so callers must not divide by it.
  if (screen == nullptr) return {};
  const QSize size = screen->size();
  return ScreenSize{PixelsToTwips(size.width()), PixelsToTwips(size.height())};
}

std::string QtSystem::ProgramDir() {
  if (!programDir_.empty()) return programDir_;
  return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
}

std::string QtSystem::UserConfigDir() {
  if (!userConfigDir_.empty()) return userConfigDir_;
#ifdef Q_OS_WIN
  // The generic configuration folder is used only when the variable is unset or empty.
  QString base = qEnvironmentVariable("APPDATA");
  if (base.isEmpty()) {
    base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  }
  return QDir::toNativeSeparators(base + QStringLiteral("/Kestrane")).toStdString();
#else
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir::toNativeSeparators(base + QStringLiteral("/kestrane")).toStdString();
#endif
}

// ---------------------------------------------------------------------------------------------
// Twips

double ScreenDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen != nullptr ? screen->logicalDotsPerInch() : 96.0;
  // PixelsToTwips divides by this value, so it must stay above zero.
  return dpi > 0 ? dpi : 96.0;
}

int TwipsToPixels(double twips) {
  // An inch has 1440 twips: at 96 dpi, 1000 twips are 66.67 pixels, rounded to 67.
  return static_cast<int>(std::lround(twips * ScreenDpi() / 1440.0));
}

double PixelsToTwips(double pixels) {
  // Not rounded, and no exact inverse of TwipsToPixels: at 96 dpi, 1000 twips become 67 pixels,
  // which come back as 1005.
  return pixels * 1440.0 / ScreenDpi();
}

}  // namespace kestrane
