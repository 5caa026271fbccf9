#include "frontends/qt/form_binding.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

#include "frontends/qt/accessible.h"
#include "frontends/qt/artwork.h"
#include "frontends/qt/option_button.h"
#include "frontends/qt/qt_ports.h"
#include "frontends/qt/trace.h"
#include "platform/presentation.h"
#include "platform/utf16.h"

namespace kestrane {

// ---------------------------------------------------------------------------------------------
// Design details that the form data leaves to the window system

namespace {

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool SameText(const QString& shown, std::string_view text) {
  return shown == ToQString(text);
}

// The screen's work area (without panels and docks) of a window about to be shown.
QRect WorkArea(const QWidget& window) {
  const QScreen* screen =
      window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
}

// What the frame of a top-level window adds to its client area: the title bar and the borders.
QSize FrameExtent(const QWidget& window) {
  const QStyle* style = window.style();
  const int border = 2 * std::max(4, style->pixelMetric(QStyle::PM_DefaultFrameWidth));
  return {border, border + std::max(24, style->pixelMetric(QStyle::PM_TitleBarHeight))};
}

// The largest client area whose window, with its frame, lies within the work area.
QSize ClientRoom(const QWidget& window) {
  return WorkArea(window).size() - FrameExtent(window);
}

// A window's place moved, where it must be, so that the window with its frame lies within the
// work area; where the window cannot lie within it, its top left corner does.
QPoint WithinWorkArea(const QWidget& window, QPoint place) {
  const QRect area = WorkArea(window);
  const QSize outer = window.size() + FrameExtent(window);
  const int x = std::max(area.left(), std::min(place.x(), area.right() + 1 - outer.width()));
  const int y = std::max(area.top(), std::min(place.y(), area.bottom() + 1 - outer.height()));
  return {x, y};
}

// Character positions: the model counts code points, QString counts UTF-16 units.
std::u16string_view Units(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.constData()),
          static_cast<std::size_t>(text.size())};
}

int ToModelIndex(const QString& text, int utf16Index) {
  return kestrane::ToModelIndex(Units(text), utf16Index);
}

int ToWidgetIndex(const QString& text, int modelIndex) {
  return ToUnitIndex(Units(text), modelIndex);
}

// Colours: blue-green-red values, or system colours (0x80000000 + index) taken from the
// palette role that plays the same part.
QColor ToQColor(Color color) {
  if ((color & 0x80000000u) == 0) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
  }
  static constexpr std::array<QPalette::ColorRole, 25> kRoles = {
      QPalette::Midlight,         // 0 scroll bars
      QPalette::Dark,             // 1 desktop
      QPalette::Highlight,        // 2 active caption
      QPalette::Mid,              // 3 inactive caption
      QPalette::Window,           // 4 menu
      QPalette::Base,             // 5 window background
      QPalette::Shadow,           // 6 window frame
      QPalette::WindowText,       // 7 menu text
      QPalette::WindowText,       // 8 window text
      QPalette::HighlightedText,  // 9 caption text
      QPalette::Button,           // 10 active border
      QPalette::Button,           // 11 inactive border
      QPalette::Mid,              // 12 application workspace
      QPalette::Highlight,        // 13 highlight
      QPalette::HighlightedText,  // 14 highlighted text
      QPalette::Button,           // 15 button face
      QPalette::Dark,             // 16 button shadow
      QPalette::PlaceholderText,  // 17 grey text
      QPalette::ButtonText,       // 18 button text
      QPalette::WindowText,       // 19 inactive caption text
      QPalette::Light,            // 20 button highlight
      QPalette::Shadow,           // 21 3-D dark shadow
      QPalette::Midlight,         // 22 3-D light
      QPalette::ToolTipText,      // 23 tooltip text
      QPalette::ToolTipBase,      // 24 tooltip background
  };
  const std::uint32_t index = color & 0xFFFFu;
  const QPalette::ColorRole role = index < kRoles.size() ? kRoles[index] : QPalette::WindowText;
  return QApplication::palette().color(QPalette::Active, role);
}

void SetColorRole(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = widget->palette();
  if (palette.color(QPalette::Active, role) == color &&
      palette.color(QPalette::Inactive, role) == color) {
    return;
  }
  palette.setColor(QPalette::Active, role, color);
  palette.setColor(QPalette::Inactive, role, color);
  widget->setPalette(palette);
}

// Kinds drawn on their container's surface, beneath the windowed controls.
bool IsDrawnBeneath(ControlKind kind) {
  return kind == ControlKind::Label || kind == ControlKind::Line;
}

// A key event in the model's terms: one keystroke for each character it types (one with no
// character when it types none).
std::vector<Keystroke> Keystrokes(const QKeyEvent& event) {
  Keystroke k;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      k.key = KeyName::Enter;
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      k.key = KeyName::Tab;
      break;
    case Qt::Key_Up:
      k.key = KeyName::Up;
      break;
    case Qt::Key_Down:
      k.key = KeyName::Down;
      break;
    case Qt::Key_Left:
      k.key = KeyName::Left;
      break;
    case Qt::Key_Right:
      k.key = KeyName::Right;
      break;
    case Qt::Key_F1:
      k.key = KeyName::F1;
      break;
    case Qt::Key_Backspace:
      k.key = KeyName::Backspace;
      break;
    case Qt::Key_Delete:
      k.key = KeyName::Delete;
      break;
    case Qt::Key_Insert:
      k.key = KeyName::Insert;
      break;
    default:
      break;
  }
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  k.shift = (modifiers & Qt::ShiftModifier) || event.key() == Qt::Key_Backtab;
  k.control = (modifiers & Qt::ControlModifier) != 0;
  k.alt = (modifiers & Qt::AltModifier) != 0;
  k.meta = (modifiers & Qt::MetaModifier) != 0;
  k.autoRepeat = event.isAutoRepeat();
  const QList<uint> characters = event.text().toUcs4();
  if (characters.isEmpty()) return {k};
  std::vector<Keystroke> strokes;
  for (uint character : characters) {
    Keystroke one =
        characters.size() == 1 ? k : Keystroke{KeyName::Other, 0,      k.shift,     k.control,
                                               k.alt,          k.meta, k.autoRepeat};
    one.character = static_cast<char32_t>(character);
    strokes.push_back(one);
  }
  return strokes;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The window of a form: a fixed-size top-level widget that also shows the lines printed onto
// the form. Where the design is larger than the screen's work area, the design's area is a page
// in a scroll area of the window instead, and the page shows the printed lines.

namespace {

void PaintPrinted(QWidget& surface, const Form& form, int top) {
  if (!form.loaded() || form.printed().empty()) return;
  QPainter painter(&surface);
  int y = top;
  for (const PrintedLine& line : form.printed()) {
    const QFont font = FormBinding::DesignFont(line.size, line.bold);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(ToQColor(line.color));
    // The line height of the design face: about 1.2 times its pixel size, which the wider
    // faces used in its place exceed.
    const int pixels = QFontInfo(font).pixelSize();
    const int height = std::min(metrics.height(), static_cast<int>(std::lround(pixels * 1.22)));
    painter.drawText(0, y + std::min(metrics.ascent(), height - metrics.descent() / 2),
                     ToQString(line.text));
    y += height;
  }
}

class DesignPage final : public QWidget {
 public:
  explicit DesignPage(const Form& form) : form_(form) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    PaintPrinted(*this, form_, 0);
  }

 private:
  const Form& form_;
};

}  // namespace

class FormWindow final : public QWidget {
 public:
  FormWindow(Form& form, QWidget* parent, Qt::WindowFlags flags)
      : QWidget(parent, flags), form_(form) {}

  // Where the design's area starts: below the menu bar; -1: on a page of its own.
  void SetTopMargin(int pixels) { topMargin_ = pixels; }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    if (topMargin_ >= 0) PaintPrinted(*this, form_, topMargin_);
  }

 private:
  Form& form_;
  int topMargin_ = 0;
};

// ---------------------------------------------------------------------------------------------
// What the binding keeps per form and per control

struct FormBinding::Widgets final : ControlView {
  QWidget* widget = nullptr;  // the control's outer widget
  QLineEdit* edit = nullptr;  // text box, or the text part of an editable list
  QComboBox* combo = nullptr;
  QLabel* label = nullptr;  // labels, pictures and the status panel
  QAbstractButton* button = nullptr;
  QGroupBox* group = nullptr;
  QAction* action = nullptr;        // an item of the menu bar
  QPlainTextEdit* lines = nullptr;  // a text box of several lines
  std::vector<std::string> items;   // the entries the list widget shows
};

struct FormBinding::WindowView final : FormView {
  QPointer<FormWindow> window;
  QPoint placed{INT_MIN, INT_MIN};  // the position last given to the window, pixels
  int menuHeight = 0;               // pixels above the design's area; 0: no menu bar
  QWidget* page = nullptr;          // the design's area: the window, or a page that scrolls
  QScrollArea* scroll = nullptr;    // the scroll area of that page; none if the design fits
};

FormBinding::Widgets* FormBinding::WidgetsOf(const BoundControl& b) {
  return static_cast<Widgets*>(b.view.get());
}

FormBinding::WindowView* FormBinding::ViewOf(const BoundForm& b) {
  return static_cast<WindowView*>(b.view.get());
}

// ---------------------------------------------------------------------------------------------

FormBinding::FormBinding(FormModel& model, QObject* parent)
    : QObject(parent), model_(model), loop_(model, *this) {
  InstallOptionButtonAccessibility();
  clock_.setInterval(50);
  clock_.setTimerType(Qt::CoarseTimer);
  connect(&clock_, &QTimer::timeout, this, [this] { TimerTick(); });
}

FormBinding::~FormBinding() {
  clock_.stop();
  if (model_.modalRunner() == this) model_.SetModalRunner(nullptr);
  for (const auto& bound : loop_.forms()) {
    if (WindowView* view = ViewOf(*bound); view != nullptr && view->window) {
      formOf_.clear();
      controlOf_.clear();
      delete view->window.data();
    }
  }
}

void FormBinding::Start() {
  model_.SetModalRunner(this);
  loop_.Start();
}

bool FormBinding::RunClock(bool run) {
  if (run) {
    clock_.start();
    trace::Mark("clock", QStringLiteral("run"));
  } else {
    clock_.stop();
    trace::Mark("clock", QStringLiteral("rest"));
  }
  return clock_.isActive();
}

QFont FormBinding::DesignFont(float pointSize, bool bold) {
  // The design face where the system has it; otherwise a sans face of about its width, so
  // that captions fit the places designed for them; the system's own face last.
  static const QStringList families = [] {
    // Only installed faces are named: the system's font matching would put a wider face in
    // place of a missing one.
    QStringList list;
    const QStringList families = QFontDatabase::families();
    auto installed = [&families](const char* face) {
      const QString name = QLatin1String(face);
      return std::any_of(families.begin(), families.end(), [&name](const QString& family) {
        // Faces of several foundries are listed as "Family [foundry]".
        return family == name || family.startsWith(name + QLatin1String(" ["));
      });
    };
    for (const char* face : {"MS Sans Serif", "Microsoft Sans Serif"}) {
      if (installed(face)) list.append(QLatin1String(face));
    }
    for (const char* narrow : {"Nimbus Sans Narrow", "Liberation Sans Narrow", "Arial Narrow",
                               "DejaVu Sans Condensed"}) {
      if (installed(narrow)) {
        list.append(QLatin1String(narrow));
        break;
      }
    }
    list.append(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return list;
  }();
  // A wider face is condensed to the design face's width: captions of the kind the windows
  // show take about 0.39 of the pixel size per character at the design size. The stretch is
  // measured, as the font matching may answer it with a narrower face of the family.
  static const int stretch = [] {
    static constexpr double kDesignMeanWidth = 0.39;
    const QString sample = QStringLiteral("Voltage (U) (Phase to Phase) 1,234.5 A - 0.0032 sq.in");
    QFont probe;
    probe.setFamilies(families);
    probe.setPointSizeF(8.25);
    for (int candidate = 100; candidate > 60; candidate -= 2) {
      if (candidate < 100) probe.setStretch(candidate);
      const double pixels = QFontInfo(probe).pixelSize();
      const double mean = static_cast<double>(QFontMetrics(probe).horizontalAdvance(sample)) /
                          static_cast<double>(sample.size());
      if (mean <= kDesignMeanWidth * pixels) return candidate;
    }
    return 60;
  }();
  QFont font;
  font.setFamilies(families);
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  if (stretch < 100) font.setStretch(stretch);
  return font;
}

QWidget* FormBinding::Window(std::string_view formName) const {
  const BoundForm* bound = loop_.FormNamed(formName);
  const WindowView* view = bound != nullptr ? ViewOf(*bound) : nullptr;
  return view != nullptr ? view->window.data() : nullptr;
}

QWidget* FormBinding::Widget(const Control& control) const {
  const BoundControl* b = loop_.ControlOf(control);
  const Widgets* widgets = b != nullptr ? WidgetsOf(*b) : nullptr;
  return widgets != nullptr ? widgets->widget : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Creating and destroying windows

void FormBinding::MakeWindow(BoundForm& bound) {
  const Form& form = *bound.form;
  const FormDesign& design = form.design();
  const bool isMain = IsMainForm(*bound.form);

  Qt::WindowFlags flags = (isMain ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
  if (design.minimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  if (design.closeBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  const WindowView* mainView = ViewOf(*loop_.forms().front());
  QWidget* owner = isMain || mainView == nullptr ? nullptr : mainView->window.data();
  if (!isMain && (bound.modal || design.modalDialog)) {
    // A modal window stands over the window it was opened from, which the window system
    // activates again when it closes.
    QWidget* active = QApplication::activeWindow();
    const auto it = active != nullptr ? formOf_.find(active) : formOf_.end();
    if (it != formOf_.end() && ViewOf(*it->second)->window == active) owner = active;
  }

  auto* window = new FormWindow(*bound.form, owner, flags);
  UseBindingAccessible(window, isMain ? QAccessible::Window : QAccessible::Dialog);
  auto view = std::make_unique<WindowView>();
  view->window = window;
  WindowView& shown = *view;
  bound.view = std::move(view);
  window->setObjectName(ToQString(design.name));
  // The face first: the menu bar takes the height of its items in it.
  window->setFont(DesignFont(8.25f, false));
  // A menu bar stands above the area of the design: the window grows by its height.
  CreateMenuBar(bound);
  const QSize area(TwipsToPixels(design.clientWidth), TwipsToPixels(design.clientHeight));
  const QSize room = ClientRoom(*window);
  if (area.width() <= room.width() && area.height() + shown.menuHeight <= room.height()) {
    window->SetTopMargin(shown.menuHeight);
    window->setFixedSize(area.width(), area.height() + shown.menuHeight);
    shown.page = window;
  } else {
    // Larger than the screen's work area: the window takes what the screen has, and the design
    // scrolls in it, so that every control (every button) can still be reached.
    window->SetTopMargin(-1);
    auto* page = new DesignPage(*bound.form);
    page->setObjectName(ToQString(design.name) + QStringLiteral("Page"));
    page->setFixedSize(area);
    auto* scroll = new QScrollArea(window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    const bool tall = area.height() + shown.menuHeight > room.height();
    const int width = std::min(area.width() + (tall ? bar : 0), room.width());
    const bool wide = width < area.width() + (tall ? bar : 0);
    const int height = std::min(area.height() + shown.menuHeight + (wide ? bar : 0), room.height());
    window->setFixedSize(width, height);
    scroll->setGeometry(0, shown.menuHeight, width, height - shown.menuHeight);
    shown.page = page;
    shown.scroll = scroll;
    Track(page, nullptr, &bound);
  }
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  if (bound.modal || design.modalDialog) window->setWindowModality(Qt::ApplicationModal);
  Track(window, nullptr, &bound);

  // Containers before their contents; design order otherwise, so that later controls lie on
  // top of earlier ones.
  const auto widgetOf = [](const BoundControl& b) -> QWidget* {
    const Widgets* widgets = WidgetsOf(b);
    return widgets != nullptr ? widgets->widget : nullptr;
  };
  std::function<void(BoundControl&)> create = [&](BoundControl& b) {
    if (widgetOf(b) != nullptr || b.control->kind() == ControlKind::Timer) return;
    QWidget* parent = shown.page;
    if (b.container != nullptr) {
      create(*b.container);
      if (QWidget* holder = widgetOf(*b.container)) parent = holder;
    }
    CreateWidget(b, parent);
  };
  for (auto& b : bound.controls) create(*b);
  for (auto& b : bound.controls) {
    if (widgetOf(*b) != nullptr && IsDrawnBeneath(b->control->kind())) widgetOf(*b)->lower();
  }
  for (auto& b : bound.controls) {
    if (QWidget* widget = widgetOf(*b)) Track(widget, b.get(), &bound);
  }
  // The inner parts of a control (the text part of a list, the arrows of a spin button)
  // report for the control that holds them.
  for (QWidget* inner : window->findChildren<QWidget*>()) {
    if (controlOf_.find(inner) != controlOf_.end()) continue;
    for (QWidget* owner = inner->parentWidget(); owner != nullptr && owner != window;
         owner = owner->parentWidget()) {
      const auto it = controlOf_.find(owner);
      if (it != controlOf_.end()) {
        Track(inner, it->second, &bound);
        break;
      }
    }
  }
  for (auto& b : bound.controls) {
    if (widgetOf(*b) != nullptr) Connect(*b);
  }
}

QWidget* FormBinding::CreateWidget(BoundControl& bound, QWidget* parent) {
  const Control& c = *bound.control;
  const ControlDesign& design = c.design();
  if (design.kind == ControlKind::Timer || design.kind == ControlKind::Menu) return nullptr;
  if (bound.view == nullptr) bound.view = std::make_unique<Widgets>();
  Widgets& b = *WidgetsOf(bound);
  QWidget* widget = nullptr;
  switch (design.kind) {
    case ControlKind::TextBox: {
      if (design.multiLine) {
        // Lines to read, select and copy: the toolkit's read-only box, mirrored from the model.
        auto* lines = new QPlainTextEdit(parent);
        lines->setReadOnly(design.readOnly);
        lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        b.lines = lines;
        widget = lines;
        break;
      }
      auto* edit = new QLineEdit(parent);
      edit->setAlignment(c.design().alignRight ? Qt::AlignRight | Qt::AlignVCenter
                                               : Qt::AlignLeft | Qt::AlignVCenter);
      edit->setContextMenuPolicy(Qt::DefaultContextMenu);
      // Button face is the design data's default colour; a text part then keeps the field
      // colour of the toolkit.
      if (design.backColor != colors::kButtonFace) {
        SetColorRole(edit, QPalette::Base, ToQColor(design.backColor));
      }
      b.edit = edit;
      widget = edit;
      break;
    }
    case ControlKind::Label:
    case ControlKind::Picture:
    case ControlKind::StatusPanel: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      if (design.kind == ControlKind::StatusPanel) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(true);  // it covers what is drawn on the window
      } else if (design.kind == ControlKind::Picture) {
        label->setAutoFillBackground(true);
        SetColorRole(label, QPalette::Window, ToQColor(design.backColor));
        label->setPixmap(DesignPicture(c.form().name(), c.name()));
      } else {
        label->setWordWrap(true);  // a caption longer than its label runs on below
        if (design.backColor != colors::kButtonFace) {
          label->setAutoFillBackground(true);
          SetColorRole(label, QPalette::Window, ToQColor(design.backColor));
        }
      }
      if (c.design().helpPointer) label->setCursor(Qt::WhatsThisCursor);
      b.label = label;
      widget = label;
      break;
    }
    case ControlKind::Panel: {
      auto* panel = new QFrame(parent);
      UseBindingAccessible(panel, QAccessible::Grouping);
      panel->setFrameStyle(QFrame::NoFrame);
      panel->setAutoFillBackground(true);
      SetColorRole(panel, QPalette::Window, ToQColor(design.backColor));
      widget = panel;
      break;
    }
    case ControlKind::Frame: {
      auto* group = new QGroupBox(parent);
      UseBindingAccessible(group, QAccessible::Grouping);
      group->setFlat(false);
      if (design.backColor != colors::kButtonFace) {
        group->setAutoFillBackground(true);
        SetColorRole(group, QPalette::Window, ToQColor(design.backColor));
      }
      b.group = group;
      widget = group;
      break;
    }
    case ControlKind::OptionButton: {
      auto* radio = new OptionButton(parent);
      b.button = radio;
      widget = radio;
      break;
    }
    case ControlKind::CheckBox: {
      auto* check = new QCheckBox(parent);
      b.button = check;
      widget = check;
      break;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      b.button = button;
      widget = button;
      break;
    }
    case ControlKind::ComboBox:
    case ControlKind::DropDownList: {
      auto* combo = new QComboBox(parent);
      UseBindingAccessible(combo, QAccessible::ComboBox);
      if (design.kind == ControlKind::ComboBox) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        b.edit = combo->lineEdit();
      }
      combo->setMaxVisibleItems(12);
      if (design.backColor != colors::kButtonFace) {
        SetColorRole(combo, QPalette::Base, ToQColor(design.backColor));
        SetColorRole(combo, QPalette::Button, ToQColor(design.backColor));
      }
      b.combo = combo;
      widget = combo;
      break;
    }
    case ControlKind::SpinButton: {
      auto* spin = new QWidget(parent);
      for (bool up : {true, false}) {
        auto* arrow = new QToolButton(spin);
        arrow->setObjectName(up ? QStringLiteral("SpinUp") : QStringLiteral("SpinDown"));
        arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setAutoRepeat(true);
        arrow->setAutoRepeatDelay(400);
        arrow->setAutoRepeatInterval(100);
      }
      widget = spin;
      break;
    }
    case ControlKind::Line: {
      auto* line = new QFrame(parent);
      line->setFrameStyle(QFrame::NoFrame);
      line->setAutoFillBackground(true);
      widget = line;
      break;
    }
    case ControlKind::Timer:
    case ControlKind::Menu:  // items of the window's menu bar (CreateMenuBar)
      return nullptr;
  }
  widget->setObjectName(ToQString(design.name));
  widget->setFont(DesignFont(design.fontSize, design.bold));
  widget->setProperty(kPresentedProperty, AccessibleOf(c).presented);
  b.widget = widget;
  return widget;
}

void FormBinding::Track(QWidget* widget, BoundControl* bound, BoundForm* form) {
  widget->installEventFilter(this);
  widget->setMouseTracking(true);
  if (bound != nullptr) {
    controlOf_[widget] = bound;
  }
  formOf_[widget] = form;
}

void FormBinding::DropWindow(BoundForm& bound) {
  FormWindow* window = ViewOf(bound)->window.data();
  if (window == nullptr) return;
  clicks_ = ClickTracker();  // a press on a widget that goes away makes no click
  for (auto it = controlOf_.begin(); it != controlOf_.end();) {
    const auto owner = formOf_.find(it->first);
    const bool mine = owner != formOf_.end() && owner->second == &bound;
    it = mine ? controlOf_.erase(it) : std::next(it);
  }
  for (auto it = formOf_.begin(); it != formOf_.end();) {
    it = it->second == &bound ? formOf_.erase(it) : std::next(it);
  }
  window->removeEventFilter(this);
  // Companion windows belong to the main window: keep them alive on their own.
  for (const auto& other : loop_.forms()) {
    const WindowView* view = ViewOf(*other);
    if (view != nullptr && view->window && view->window->parentWidget() == window) {
      view->window->setParent(nullptr, view->window->windowFlags());
    }
  }
  window->hide();
  window->deleteLater();
}

// ---------------------------------------------------------------------------------------------
// The connections: every way a widget reports what the user did

void FormBinding::Connect(BoundControl& bound) {
  Control& c = *bound.control;
  Widgets& b = *WidgetsOf(bound);
  switch (c.kind()) {
    case ControlKind::PushButton:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
      // Mouse clicks on options and check boxes arrive through the event filter; this is the
      // keyboard's click (space bar) and the push button's click.
      connect(b.button, &QAbstractButton::clicked, this,
              [this, &c] { Forward([this, &c] { model_.UserClick(c); }); });
      break;
    case ControlKind::ComboBox:
    case ControlKind::DropDownList:
      connect(b.combo, &QComboBox::activated, this, [this, &c](int index) {
        Forward([this, &c, index] { model_.UserChoose(c, index); });
      });
      break;
    case ControlKind::SpinButton:
      for (QToolButton* arrow : b.widget->findChildren<QToolButton*>()) {
        const bool up = arrow->arrowType() == Qt::UpArrow;
        connect(arrow, &QToolButton::clicked, this,
                [this, &c, up] { Forward([this, &c, up] { model_.UserSpin(c, up); }); });
      }
      break;
    default:
      break;
  }
  if (b.edit != nullptr) {
    QLineEdit* edit = b.edit;
    // The edit's own menu, its editing actions made by the model as the keys make them.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, &c, edit](QPoint at) { EditMenu(c, edit, at); });
    // Keys are given to the model by the event filter; what the edit still does itself (a
    // drop of dragged text) is an edit of the whole text.
    connect(edit, &QLineEdit::textEdited, this, [this, &c, edit](const QString& text) {
      const int caret = ToModelIndex(text, edit->cursorPosition());
      Forward([this, &c, text, caret] { model_.UserEditText(c, text.toStdString(), caret); });
    });
    auto selected = [this, &c, edit] {
      if (loop_.syncing() || settling_ == edit || !edit->hasFocus()) return;
      const QString text = edit->text();
      int start = edit->cursorPosition();
      int length = 0;
      if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        length = ToModelIndex(text, start + static_cast<int>(edit->selectedText().size())) -
                 ToModelIndex(text, start);
      }
      start = ToModelIndex(text, start);
      if (c.selStart() == start && c.selLength() == length) return;
      if (text != ToQString(c.text())) return;  // an edit is on its way
      Forward([this, &c, start, length] { model_.UserSelect(c, start, length); });
    };
    connect(edit, &QLineEdit::selectionChanged, this, selected);
    connect(edit, &QLineEdit::cursorPositionChanged, this, selected);
  }
}

// ---------------------------------------------------------------------------------------------
// The event filter: focus, keys, mouse and the close box

bool FormBinding::eventFilter(QObject* watched, QEvent* event) {
  const auto formIt = formOf_.find(watched);
  if (formIt == formOf_.end()) return false;
  BoundForm* form = formIt->second;
  QWidget* const window = ViewOf(*form)->window.data();
  const auto controlIt = controlOf_.find(watched);
  BoundControl* bound = controlIt != controlOf_.end() ? controlIt->second : nullptr;
  const Widgets* parts = bound != nullptr ? WidgetsOf(*bound) : nullptr;
  auto* widget = static_cast<QWidget*>(watched);

  if (trace::Enabled()) {
    if (event->type() == QEvent::Paint) {
      if (parts == nullptr && widget == window) trace::WindowPainted(*widget);
      if (parts != nullptr && widget == parts->label) trace::LabelPainted(*parts->label);
    } else if (event->type() == QEvent::KeyPress && parts != nullptr && widget == parts->widget) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool printable = key->text().size() == 1 && key->text().front().isPrint();
      trace::Mark("key", widget->objectName(),
                  printable ? key->text() : QKeySequence(key->key()).toString());
    }
  }

  if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && parts != nullptr &&
      parts->edit != nullptr && (widget == parts->widget || widget == parts->edit) &&
      settling_ != parts->edit) {
    // The selection comes and goes with the focus (SyncSelection). It stays while a popup (the
    // field's menu, the list's entries) has the focus for the field. A focus that the user
    // brings from another control shows the model's selection once it has settled (FocusIn
    // below).
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::FocusOut ? reason != Qt::PopupFocusReason
                                          : model_.focus() == bound->control) {
      SyncSelection(*bound);
    }
  }

  switch (event->type()) {
    case QEvent::FocusIn: {
      if (loop_.syncing() || bound == nullptr) return false;
      Control& c = *bound->control;
      // The toolkit's focus is on this control's widget now: the mirror compares the model's
      // focus with it, and moves it on when a handler put the model's focus elsewhere.
      loop_.FocusShown(&c);
      if (!c.CanFocus() || model_.focus() == &c) return false;
      // The toolkit's own selection on entry is not the user's: the model's selection is
      // shown once the focus has settled.
      settling_ = parts->edit;
      model_.UserFocus(c);
      loop_.mirror().WantFull();
      QMetaObject::invokeMethod(
          this,
          [this] {
            settling_ = nullptr;
            loop_.SyncAll();
          },
          Qt::QueuedConnection);
      return false;
    }
    case QEvent::KeyPress: {
      const std::vector<Keystroke> strokes = Keystrokes(*static_cast<QKeyEvent*>(event));
      if (bound == nullptr) {
        if (widget != window) return false;
        // Keys other than Tab reach the window itself only when none of its controls holds
        // the focus.
        QWidget* focused = QApplication::focusWidget();
        if (strokes.front().key != KeyName::Tab && focused != nullptr && focused != widget &&
            widget->isAncestorOf(focused)) {
          return false;
        }
        std::vector<KeyAction> actions;
        for (const Keystroke& k : strokes) actions.push_back(KeyOnForm(k));
        return ForwardKeys(actions,
                           [this, form](const KeyAction& a) { ApplyKey(model_, *form->form, a); });
      }
      if (widget != parts->widget) return false;  // inner parts get keys from their control
      Control& c = *bound->control;
      std::vector<KeyAction> actions;
      for (const Keystroke& k : strokes) actions.push_back(KeyOnControl(c, k));
      return ForwardKeys(actions,
                         [this, &c](const KeyAction& a) { ApplyKey(model_, c, a, &clipboard_); });
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      return MouseOnClickable(bound, form, widget, event);
    case QEvent::MouseMove:
      Hover(widget, static_cast<QMouseEvent*>(event));
      return false;
    case QEvent::Close:
      if (widget == window) {
        event->ignore();
        Form& f = *form->form;
        Forward([this, &f] { model_.UserClose(f); });
        return true;
      }
      return false;
    case QEvent::Move:
      if (widget == window && !loop_.syncing() && widget->isVisible()) {
        // The user moved the window: the form's position follows.
        const QPoint position = widget->pos();
        WindowView& view = *ViewOf(*form);
        if (position != view.placed) {
          view.placed = position;
          form->form->Move(static_cast<int>(std::lround(PixelsToTwips(position.x()))),
                           static_cast<int>(std::lround(PixelsToTwips(position.y()))));
          loop_.mirror().Mirrored(*form->form);
        }
      }
      return false;
    default:
      return false;
  }
}

void FormBinding::EditMenu(Control& c, QLineEdit* edit, QPoint at) {
  QMenu menu(edit);
  const bool editable = !edit->isReadOnly() && c.Usable();
  const auto add = [&](const QString& text, bool enabled, std::function<void()> run) {
    QAction* action = menu.addAction(text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, std::move(run));
  };
  const auto edit_action = [this, &c](EditAction which) {
    return [this, &c, which] {
      KeyAction a;
      a.route = KeyRoute::Edit;
      a.edit = which;
      Forward([this, &c, a] { ApplyKey(model_, c, a, &clipboard_); });
    };
  };
  const bool selected = edit->hasSelectedText();
  add(QStringLiteral("&Undo"), editable, edit_action(EditAction::Undo));
  menu.addSeparator();
  add(QStringLiteral("Cu&t"), editable && selected, edit_action(EditAction::Cut));
  add(QStringLiteral("&Copy"), selected, [edit] { edit->copy(); });
  add(QStringLiteral("&Paste"), editable, edit_action(EditAction::Paste));
  add(QStringLiteral("&Delete"), editable && selected, edit_action(EditAction::Delete));
  menu.addSeparator();
  add(QStringLiteral("Select &All"), !edit->text().isEmpty(), [edit] { edit->selectAll(); });
  menu.exec(edit->mapToGlobal(at));
}

bool FormBinding::ForwardKeys(const std::vector<KeyAction>& actions,
                              const std::function<void(const KeyAction&)>& apply) {
  // A key the system keeps stays with its widget whole; one the model swallows does nothing.
  for (const KeyAction& a : actions) {
    if (a.route == KeyRoute::System) return false;
  }
  const bool any = std::any_of(actions.begin(), actions.end(),
                               [](const KeyAction& a) { return a.route != KeyRoute::Swallow; });
  if (any) {
    Forward([&actions, &apply] {
      for (const KeyAction& a : actions) apply(a);
    });
  }
  return true;
}

bool FormBinding::MouseOnClickable(BoundControl* bound, BoundForm* form, QWidget* widget,
                                   QEvent* event) {
  const WindowView& view = *ViewOf(*form);
  const bool isWindow = bound == nullptr && (widget == view.window || widget == view.page);
  if (!isWindow && (bound == nullptr || widget != WidgetsOf(*bound)->widget ||
                    !ClickableByMouse(bound->control->kind()))) {
    return false;
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return true;
  if (event->type() != QEvent::MouseButtonRelease) {
    clicks_.Press(widget);
    return true;
  }
  if (!clicks_.Release(widget, widget->rect().contains(mouse->position().toPoint()))) return true;
  if (isWindow) {
    Form& f = *form->form;
    Forward([this, &f] { model_.UserClickForm(f); });
  } else {
    Control& c = *bound->control;
    Forward([this, &c] { model_.UserClick(c); });
  }
  return true;
}

void FormBinding::Hover(QWidget* widget, QMouseEvent* event) {
  // A move is reported once, by the deepest widget under the pointer; the toolkit hands it on
  // to the parents of widgets that ignore it.
  QWidget* window = widget->window();
  const QPoint global = event->globalPosition().toPoint();
  QWidget* under = window->childAt(window->mapFromGlobal(global));
  if (under == nullptr) under = window;
  if (under != widget) return;
  const auto controlIt = controlOf_.find(widget);
  if (controlIt != controlOf_.end()) {
    Control& c = *controlIt->second->control;
    Forward([this, &c] { model_.UserHover(c); }, false);
    return;
  }
  const auto formIt = formOf_.find(widget);
  const WindowView* view = formIt != formOf_.end() ? ViewOf(*formIt->second) : nullptr;
  if (view != nullptr && (widget == view->window || widget == view->page)) {
    Form& f = *formIt->second->form;
    Forward([this, &f] { model_.UserHoverForm(f); }, false);
  }
}

// ---------------------------------------------------------------------------------------------
// Showing the model

void FormBinding::ShowForm(BoundForm& bound, bool printedChanged) {
  const Form& form = *bound.form;
  WindowView& view = *ViewOf(bound);
  FormWindow* window = view.window.data();
  const QString caption = ToQString(form.caption());
  if (window->windowTitle() != caption) window->setWindowTitle(caption);
  const QPoint position(TwipsToPixels(form.left()), TwipsToPixels(form.top()));
  if (position != view.placed) {
    view.placed = position;
    window->move(WithinWorkArea(*window, position));
  }
  if (printedChanged) view.page->update();
  SyncAccessibility(bound);
}

void FormBinding::ShowVisible(BoundForm& bound, bool visible) {
  FormWindow* window = ViewOf(bound)->window.data();
  if (visible && window->isHidden()) {
    window->show();
    window->raise();
    window->activateWindow();
  } else if (!visible && !window->isHidden()) {
    window->hide();
  }
}

void FormBinding::BringToFront(BoundForm& bound) {
  FormWindow* window = ViewOf(bound)->window.data();
  window->raise();
  window->activateWindow();
}

void FormBinding::ShowMenu(BoundForm& bound, bool created, bool full) {
  for (auto& b : bound.controls) {
    const Widgets* item = WidgetsOf(*b);
    if (item == nullptr || item->action == nullptr) continue;
    if (created || full || b->changed) SyncMenuItem(*b);
  }
}

void FormBinding::CreateMenuBar(BoundForm& bound) {
  WindowView& view = *ViewOf(bound);
  FormWindow* window = view.window.data();
  if (!bound.hasMenu) return;
  auto* bar = new QMenuBar(window);
  bar->setObjectName(QStringLiteral("MenuBar"));
  bar->setAccessibleName(ToQString(kMenuBarName));
  // Each item in the menu of its container, in design order; an item that holds others is a
  // menu itself.
  std::unordered_map<const BoundControl*, QMenu*> menus;
  for (auto& b : bound.controls) {
    const Control& c = *b->control;
    if (c.kind() != ControlKind::Menu) continue;
    QMenu* parentMenu = b->container != nullptr ? menus[b->container] : nullptr;
    QAction* action = nullptr;
    if (b->holds || b->container == nullptr) {
      QMenu* menu = parentMenu != nullptr ? parentMenu->addMenu(ToQString(c.caption()))
                                          : bar->addMenu(ToQString(c.caption()));
      menu->setObjectName(ToQString(c.name()));
      menus[b.get()] = menu;
      action = menu->menuAction();
    } else if (parentMenu != nullptr) {
      action = c.caption() == "-" ? parentMenu->addSeparator()
                                  : parentMenu->addAction(ToQString(c.caption()));
    }
    if (action == nullptr) continue;
    auto item = std::make_unique<Widgets>();
    item->action = action;
    b->view = std::move(item);
    action->setObjectName(ToQString(c.name()));
    if (!c.design().shortcut.empty()) {
      action->setShortcut(QKeySequence(ToQString(c.design().shortcut)));
    }
    Control* control = b->control;
    connect(action, &QAction::triggered, this,
            [this, control] { Forward([this, control] { model_.UserClick(*control); }); });
  }
  // F10 opens the first menu, as on Windows; Alt and the underlined letters are the bar's own.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
  connect(f10, &QShortcut::activated, bar, [bar] {
    if (!bar->actions().isEmpty()) bar->setActiveAction(bar->actions().front());
  });
  // The layout keeps the bar across the top of the window; the controls keep their own places.
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(bar);
  layout->addStretch();
  bar->setFixedHeight(bar->sizeHint().height());
  view.menuHeight = bar->height();
}

void FormBinding::SyncMenuItem(BoundControl& b) {
  const Control& c = *b.control;
  QAction* action = WidgetsOf(b)->action;
  if (!action->isSeparator()) {
    const QString caption = ToQString(c.caption());
    if (action->text() != caption) action->setText(caption);
  }
  // A menu that opens from the item is read by the item's name.
  if (QMenu* menu = action->menu()) {
    const QString name = ToQString(AccessibleOf(c).name);
    if (menu->accessibleName() != name) menu->setAccessibleName(name);
  }
  if (action->isEnabled() != c.enabled()) action->setEnabled(c.enabled());
  if (action->isVisible() != c.visible()) action->setVisible(c.visible());
  if (action->isCheckable() != c.value()) action->setCheckable(c.value());
  if (action->isChecked() != c.value()) action->setChecked(c.value());
}

void FormBinding::SyncAccessibility(BoundForm& bound) {
  for (auto& bc : bound.controls) {
    const Widgets* b = WidgetsOf(*bc);
    if (b == nullptr || b->widget == nullptr) continue;
    const Control& c = *bc->control;
    const AccessibleText text = AccessibleOf(c);
    const QString name = ToQString(text.name);
    const QString description = ToQString(text.description);
    if (b->widget->accessibleName() != name) b->widget->setAccessibleName(name);
    if (b->widget->accessibleDescription() != description) {
      b->widget->setAccessibleDescription(description);
    }
    // The text part and the entries of a list are the list's.
    if (b->edit != nullptr && b->edit != b->widget && b->edit->accessibleName() != name) {
      b->edit->setAccessibleName(name);
    }
    if (b->combo != nullptr && b->combo->view()->accessibleName() != name) {
      b->combo->view()->setAccessibleName(name);
    }
    if (b->widget->property(kPresentedProperty).toBool() != text.presented) {
      b->widget->setProperty(kPresentedProperty, text.presented);
      AnnouncePresence(b->widget, text.presented);
    }
    if (c.kind() == ControlKind::SpinButton) {
      // The arrows: what each does, with the field they step as the description.
      for (QToolButton* arrow : b->widget->findChildren<QToolButton*>()) {
        const QString step =
            ToQString(arrow->arrowType() == Qt::UpArrow ? kStepUpName : kStepDownName);
        if (arrow->accessibleName() != step) arrow->setAccessibleName(step);
        if (arrow->accessibleDescription() != name) arrow->setAccessibleDescription(name);
      }
    }
  }
}

void FormBinding::SyncGeometry(BoundForm& form, BoundControl& bound) {
  const Control& c = *bound.control;
  const Widgets& b = *WidgetsOf(bound);
  const WindowView& view = *ViewOf(form);
  const QSize client = view.page->size();
  const PixelRect place = PlaceInContainer(c, client.width(), client.height(), &TwipsToPixels);
  QRect rect(place.left, place.top, place.right - place.left, place.bottom - place.top);
  // In the window itself, the design's area starts below the menu bar.
  if (view.page == view.window && !DockedToBottom(c) && c.container() == nullptr) {
    rect.translate(0, view.menuHeight);
  }
  if (b.label != nullptr && b.label->wordWrap() && rect.width() > 0 && !b.label->text().isEmpty()) {
    // A caption in a face taller than the design's would lose the bottom of its last line:
    // the label grows to show it whole.
    rect.setHeight(std::max(rect.height(), b.label->heightForWidth(rect.width())));
  }
  if (b.widget->geometry() == rect) return;
  b.widget->setGeometry(rect);
  if (c.kind() == ControlKind::SpinButton) {
    // The two arrows share the height, the up arrow on top.
    const int half = rect.height() / 2;
    for (QToolButton* arrow : b.widget->findChildren<QToolButton*>()) {
      const bool up = arrow->arrowType() == Qt::UpArrow;
      arrow->setGeometry(0, up ? 0 : half, rect.width(), up ? half : rect.height() - half);
    }
  }
}

void FormBinding::ShowControl(BoundForm& form, BoundControl& bound) {
  const Control& c = *bound.control;
  Widgets& b = *WidgetsOf(bound);
  QWidget* widget = b.widget;
  if (widget == nullptr) return;
  const QSignalBlocker blockWidget(widget);
  const QSignalBlocker blockEdit(b.edit);

  SyncGeometry(form, bound);
  if (widget->isHidden() == c.visible()) widget->setVisible(c.visible());
  if (widget->isEnabled() != c.enabled()) widget->setEnabled(c.enabled());
  const QColor color = ToQColor(c.color());

  switch (c.kind()) {
    case ControlKind::TextBox: {
      const QString text = ToQString(c.text());
      if (b.lines != nullptr) {
        if (b.lines->toPlainText() != text) b.lines->setPlainText(text);
        break;
      }
      if (b.edit->text() != text) b.edit->setText(text);
      SetColorRole(b.edit, QPalette::Text, color);
      break;
    }
    case ControlKind::Label:
    case ControlKind::StatusPanel:
      if (!SameText(b.label->text(), c.caption())) {
        b.label->setText(ToQString(c.caption()));
        SyncGeometry(form, bound);  // the height that shows the new caption whole
      }
      SetColorRole(b.label, QPalette::WindowText, color);
      break;
    case ControlKind::Picture:  // shows its picture, not a caption
      break;
    case ControlKind::Frame:
      if (!SameText(b.group->title(), c.caption())) b.group->setTitle(ToQString(c.caption()));
      SetColorRole(b.group, QPalette::WindowText, color);
      break;
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
    case ControlKind::PushButton:
      if (!SameText(b.button->text(), c.caption())) b.button->setText(ToQString(c.caption()));
      if (c.kind() != ControlKind::PushButton) {
        if (b.button->isChecked() != c.value()) b.button->setChecked(c.value());
        SetColorRole(b.button, QPalette::WindowText, color);
        // The focus highlight: the option stands out against its group.
        if (b.button->autoFillBackground() != c.highlight()) {
          b.button->setAutoFillBackground(c.highlight());
          SetColorRole(b.button, QPalette::Window,
                       QApplication::palette().color(QPalette::Active, QPalette::Light));
        }
      } else {
        SetColorRole(b.button, QPalette::ButtonText, color);
      }
      break;
    case ControlKind::ComboBox:
    case ControlKind::DropDownList: {
      QComboBox* combo = b.combo;
      if (b.items != c.items()) {
        combo->clear();
        QStringList entries;
        entries.reserve(static_cast<qsizetype>(c.items().size()));
        for (const std::string& item : c.items()) entries.append(ToQString(item));
        combo->addItems(entries);
        b.items = c.items();
      }
      if (combo->currentIndex() != c.listIndex()) combo->setCurrentIndex(c.listIndex());
      if (b.edit != nullptr) {
        const QString text = ToQString(c.text());
        if (b.edit->text() != text) b.edit->setText(text);
      }
      SetColorRole(combo, QPalette::Text, color);
      SetColorRole(combo, QPalette::ButtonText, color);
      break;
    }
    case ControlKind::Line:
      SetColorRole(widget, QPalette::Window, color);
      break;
    case ControlKind::Panel:
    case ControlKind::SpinButton:
    case ControlKind::Timer:
    case ControlKind::Menu:
      break;
  }

  if (b.edit != nullptr && settling_ != b.edit) SyncSelection(bound);
}

void FormBinding::SyncSelection(BoundControl& bound) {
  // A text part shows the model's selection, in the model's characters, only while it has the
  // focus (the text part of a list has it through the list), as the platform's text boxes do.
  // Without the focus it holds neither a selection nor a caret: the toolkit draws the caret of
  // a field given a selection even while another control has the focus. The model keeps the
  // selection, and the field shows it again when the focus comes back.
  const Control& c = *bound.control;
  const Widgets& b = *WidgetsOf(bound);
  QLineEdit* edit = b.edit;
  const QSignalBlocker blockEdit(edit);
  const QString text = edit->text();
  const int start = ToWidgetIndex(text, c.selStart());
  const int end = ToWidgetIndex(text, c.selStart() + c.selLength());
  if (end > start && b.widget->hasFocus()) {
    if (edit->selectionStart() != start || edit->selectionEnd() != end) {
      edit->setSelection(start, end - start);
    }
  } else if (edit->hasSelectedText() || edit->cursorPosition() != start) {
    edit->setCursorPosition(start);
  }
}

bool FormBinding::ShowFocus(BoundForm& form, BoundControl& bound) {
  QWidget* target = WidgetsOf(bound)->widget;
  if (target == nullptr || !ViewOf(form)->window->isVisible()) return false;  // later
  if (!target->isVisible() || !target->isEnabled()) return true;
  QWidget* window = target->window();
  if (QApplication::activeModalWidget() == nullptr && !window->isActiveWindow()) {
    window->raise();
    window->activateWindow();
  }
  if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
  if (QScrollArea* scroll = ViewOf(form)->scroll) {
    // The whole control in sight, with a few pixels around it.
    const QRect place(target->mapTo(scroll->widget(), QPoint(0, 0)), target->size());
    scroll->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 4,
                          place.height() / 2 + 4);
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Modal forms

void FormBinding::RunModal(Form& form) {
  BoundForm* bound = loop_.FormOf(form);
  if (bound == nullptr) return;
  const WindowView* view = ViewOf(*bound);
  if (view != nullptr && view->window && view->window->windowModality() != Qt::ApplicationModal) {
    loop_.Drop(*bound);  // modality is set before a window is shown
  }
  if (!loop_.OpenModal(form)) return;
  QEventLoop loop;
  const int id = loop_.mirror().AddModalLoop(form, [&loop] { loop.quit(); });
  loop.exec();
  loop_.mirror().RemoveModalLoop(id);
}

}  // namespace kestrane
