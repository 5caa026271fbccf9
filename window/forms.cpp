#include "window/forms.h"

#include <array>
#include <vector>

#include "window/area.h"
#include "window/form_design.h"
#include "window/menu_bar.h"

namespace kestrane {
namespace {

using K = ControlKind;
namespace c = colors;
using namespace design;

// The calculator window. Frames first, so that their contents can name them.
const std::array kDizavControls = {
    // column 1
    Group("Frame3D13", 150, 90, 1515, 855, "System"),
    Selected(Make("TPh", K::OptionButton, "Frame3D13", 120, 240, 1300, 255, "3 - Phase")),
    Make("SPh", K::OptionButton, "Frame3D13", 120, 510, 1300, 255, "1 - Phase"),
    Group("Frame3D4", 150, 975, 1515, 855, "Power Factor (PF)"),
    Selected(Make("OptPF1", K::OptionButton, "Frame3D4", 120, 240, 640, 255, "1.0")),
    Make("OptPF09", K::OptionButton, "Frame3D4", 780, 240, 640, 255, "0.9"),
    Make("OptPF08", K::OptionButton, "Frame3D4", 120, 510, 640, 255, "0.8"),
    Group("Frame3D16", 150, 1875, 1515, 855, "Motor Input"),
    Back(Make("ComHP", K::DropDownList, "Frame3D16", 120, 330, 1275, 315), c::kScrollBar),
    Group("FrameCS", 150, 2790, 4320, 855, "Minimum Conduit Size"),
    Selected(Make("OpRRW", K::OptionButton, "FrameCS", 120, 240, 2460, 255,
                  "XLPE or standard PVC insulation")),
    Make("OpT", K::OptionButton, "FrameCS", 120, 510, 2460, 255,
         "Thin PVC insulation, Nylon Jacket"),
    Make("Label12", K::Label, "FrameCS", 2640, 240, 1020, 255, "For 3 Wires"),
    Make("Label13", K::Label, "FrameCS", 2640, 510, 1020, 255, "For 4 Wires"),
    Make("Label8", K::Label, "FrameCS", 3660, 240, 540, 255, "cs"),
    Make("Label11", K::Label, "FrameCS", 3660, 510, 540, 255, "cs"),
    With(Make("Line2", K::Line, "FrameCS", 3660, 480, 540, 15), c::kGrey),
    With(Make("Line3", K::Line, "FrameCS", 3660, 750, 540, 15), c::kGrey),
    // column 2
    Group("Frame3D1", 1710, 90, 2775, 855, "Voltage (U) (Phase to Phase)"),
    Entry("V", "Frame3D1", 120, 330, 1980, 315, "208"),
    Make("VS", K::SpinButton, "Frame3D1", 2130, 300, 255, 375),
    With(Make("Label1", K::Label, "Frame3D1", 2430, 360, 300, 255, "V"), c::kWhite),
    Group("Frame3D2", 1710, 975, 2775, 855, "Current ( I )"),
    Entry("A", "Frame3D2", 120, 330, 1980, 315, "10.0", 11),
    Make("AS", K::SpinButton, "Frame3D2", 2130, 300, 255, 375),
    With(Make("Label3", K::Label, "Frame3D2", 2430, 360, 300, 255, "A"), c::kWhite),
    Group("Frame3D3", 1710, 1875, 2775, 855, "Power"),
    Entry("W", "Frame3D3", 120, 330, 1980, 315, ""),
    Make("PS", K::SpinButton, "Frame3D3", 2130, 300, 255, 375),
    With(Make("VA", K::Label, "Frame3D3", 2430, 360, 330, 255, "VA"), c::kWhite),
    // column 3
    Group("Frame3D10", 4650, 90, 1560, 855, "Voltage drop (Vd)"),
    Make("VDL", K::Label, "Frame3D10", 120, 330, 1050, 315, "vd"),
    With(Make("Label9", K::Label, "Frame3D10", 1230, 360, 270, 255, "V"), c::kWhite),
    Group("Frame3D12", 4650, 975, 1560, 855, "Wire Material"),
    Selected(Make("OptCU", K::OptionButton, "Frame3D12", 120, 240, 1350, 255, "Copper")),
    Make("OptAL", K::OptionButton, "Frame3D12", 120, 510, 1350, 255, "Aluminum"),
    Group("Frame3D9", 4650, 1875, 1560, 855, "Wire Rating"),
    Make("Opt75C", K::OptionButton, "Frame3D9", 120, 240, 1350, 255, "75°C (167°F)"),
    Selected(Make("Opt90C", K::OptionButton, "Frame3D9", 120, 510, 1350, 255, "90°C (194°F)")),
    Group("Frame3D7", 4650, 2790, 1560, 855, "Conduit/Armour"),
    Selected(Make("OptMAG", K::OptionButton, "Frame3D7", 120, 240, 1350, 255, "Magnetic")),
    Make("OptNONM", K::OptionButton, "Frame3D7", 120, 510, 1350, 255, "Non-Magnetic"),
    Group("Frame3D15", 4650, 3690, 3930, 570, "Number of parallel conduit (feeder) runs"),
    Selected(Make("OptionNOR1", K::OptionButton, "Frame3D15", 150, 255, 540, 240, "1")),
    Make("OptionNOF2", K::OptionButton, "Frame3D15", 780, 255, 540, 240, "2"),
    Make("OptionNOF3", K::OptionButton, "Frame3D15", 1410, 255, 540, 240, "3"),
    Make("OptionNOF4", K::OptionButton, "Frame3D15", 2040, 255, 540, 240, "4"),
    Make("OptionNOF5", K::OptionButton, "Frame3D15", 2670, 255, 540, 240, "5"),
    Make("OptionNOF6", K::OptionButton, "Frame3D15", 3300, 255, 540, 240, "6"),
    // column 4
    Group("Frame3D11", 6285, 90, 2310, 855, "Percent of Vd"),
    Make("VDPR", K::Label, "Frame3D11", 120, 330, 1380, 315, "To high"),
    With(Make("Label10", K::Label, "Frame3D11", 1560, 360, 300, 255, "%"), c::kWhite),
    Make("VDPS", K::SpinButton, "Frame3D11", 1935, 300, 255, 375),
    Group("Frame3D8", 6285, 975, 2310, 855, "Feeder Length "),
    Entry("L", "Frame3D8", 120, 330, 1140, 315, "10", 6),
    Make("LS", K::SpinButton, "Frame3D8", 1290, 300, 255, 375),
    Make("CmdUnit", K::PushButton, "Frame3D8", 1590, 300, 600, 375, "FT"),
    Group("Frame3D14", 6285, 1890, 2310, 855, "Max. Ampacity"),
    Make("NECCommd", K::PushButton, "Frame3D14", 90, 270, 570, 330, "NEC"),
    Make("AmpS", K::SpinButton, "Frame3D14", 690, 240, 255, 375),
    HelpPointer(
        With(Make("Ampacit", K::Label, "Frame3D14", 975, 225, 1305, 255, "15"), c::kWindowText)),
    HelpPointer(With(Make("Ampacitf", K::Label, "Frame3D14", 975, 495, 1305, 255, "15"), c::kGrey)),
    Group("Frame3D6", 6285, 2790, 2310, 855, "Wire Size"),
    With(Make("WireArea", K::Label, "Frame3D6", 120, 225, 2100, 255, "ConductorArea"), c::kWhite),
    Back(With(Make("ComWS", K::ComboBox, "Frame3D6", 120, 480, 2070, 315), c::kDarkRed),
         c::kScrollBar),
    // outside the groups
    Make("CmdAbout", K::PushButton, {}, 168, 3708, 1920, 264, "About"),
    Make("CmdPrint", K::PushButton, {}, 2208, 3708, 2268, 276, "Paste to Notepad"),
    Hidden(
        Make("FeedNoLabel", K::Frame, {}, 2220, 3990, 2250, 615, "        Prompt for feeder name")),
    Hidden(Make("FeedNo", K::TextBox, "FeedNoLabel", 120, 270, 2010, 285, "01")),
    Hidden(Selected(Make("Prompt", K::CheckBox, "FeedNoLabel", 90, 0, 240, 240))),
    Make("Command1", K::PushButton, {}, 4656, 4368, 2592, 264, "Feeder Efficiency Tip"),
    Make("Command2", K::PushButton, {}, 7308, 4368, 1272, 264, "Configuration"),
    Make("Stat", K::StatusPanel, {}, 0, 4665, 8685, 270),
    With(Make("Line1", K::Line, {}, 4560, 0, 15, 5028), c::kButtonShadow),
    Make("Label5", K::Label, {}, 4464, 60, 108, 2772),
    Make("Label6", K::Label, {}, 8568, 84, 108, 3552),
    Timer("Timer1", true),
    Timer("Timer2", false),
    Make("Text3", K::TextBox, {}, 2540, 5450, 940, 310, "Text3"),
    Hidden(Make("TiCommon", K::Label, {}, 1140, 5040, 2532, 228)),
};

// The calculator's Tab order follows its layout: the left column, frame by frame from the top
// and left to right in a row, then the right column the same way. The flag field Text3 lies
// outside the window and is no stop.
constexpr std::string_view kDizavTabOrder[] = {
    "TPh",        "SPh",        "V",          "OptPF1",   "OptPF09",    "OptPF08",    "A",
    "ComHP",      "W",          "OpRRW",      "OpT",      "CmdAbout",   "CmdPrint",   "Prompt",
    "FeedNo",     "OptCU",      "OptAL",      "L",        "CmdUnit",    "Opt75C",     "Opt90C",
    "NECCommd",   "OptMAG",     "OptNONM",    "ComWS",    "OptionNOR1", "OptionNOF2", "OptionNOF3",
    "OptionNOF4", "OptionNOF5", "OptionNOF6", "Command1", "Command2",
};

}  // namespace

std::span<const FormDesign> KestraneForms() {
  // Built at the first use, from the companion windows' own declarations.
  static const std::vector<ControlDesign> dizavControls = [] {
    std::vector<ControlDesign> controls(kDizavControls.begin(), kDizavControls.end());
    // The menu bar, above the client area: it takes no twips of the window's design.
    for (ControlDesign& item : MenuBarDesign()) controls.push_back(std::move(item));
    return controls;
  }();
  static const std::vector<FormDesign> forms = [] {
    FormDesign dizav =
        design::Window("Dizav", "Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz",
                       8745, 5160, 8685, 4935, dizavControls);
    dizav.minimizeBox = true;
    dizav.tabOrder = kDizavTabOrder;
    std::vector<FormDesign> list = {dizav};
    for (const WindowRegistration* window : WindowRegistrations()) {
      if (window->design != nullptr) list.push_back(window->design());
    }
    return list;
  }();
  return forms;
}

}  // namespace kestrane
