#include "window/phase_picker.h"

#include <array>

#include "window/ampacity_note.h"
#include "window/form_design.h"

namespace kestrane {
namespace {

// The elements of the picker that choose each phase system.
constexpr std::string_view kThreePhaseElements[] = {"Panel3ph", "Picture1", "Label2", "Label1"};
constexpr std::string_view kSinglePhaseElements[] = {"Panel1ph", "Picture2", "Label3", "Label4"};

class PhasePicker final : public Area {
 public:
  explicit PhasePicker(Calculator& w);

 private:
  void Show();

  Calculator& w_;
  Form& phases_;
};

std::span<const ControlDesign> PhasesControls() {
  using K = ControlKind;
  using namespace design;
  namespace c = colors;
  static const std::array controls = {
      Back(Make("Panel3ph", K::Panel, {}, 168, 168, 5388, 1692), c::kScrollBar),
      Make("Picture1", K::Picture, "Panel3ph", 84, 84, 2430, 1830),
      Font(Make("Label2", K::Label, "Panel3ph", 2592, 180, 2700, 252, "3 - Phase system"), 8.25f,
           true),
      Make("Label1", K::Label, "Panel3ph", 2592, 420, 2700, 1032,
           "The voltage drop calculated will represent a drop along the phase (hot) wires of a "
           "balanced three, or four wire system."),
      Back(Make("Panel1ph", K::Panel, {}, 168, 2016, 5388, 1692), c::kScrollBar),
      Make("Picture2", K::Picture, "Panel1ph", 84, 84, 2430, 1830),
      Font(Make("Label3", K::Label, "Panel1ph", 2592, 180, 2700, 252, "1 - Phase system"), 8.25f,
           true),
      Make("Label4", K::Label, "Panel1ph", 2592, 420, 2700, 1032,
           "The voltage drop calculated will represent a drop between the phase to phase or phase "
           "to neutral wire of a two wire system."),
  };
  return controls;
}

FormDesign PhasesDesign() {
  FormDesign f = design::Window("Phases", "Click on the applicable picture to select", 5730, 3930,
                                5670, 3780, PhasesControls());
  f.closeBox = false;
  return f;
}

}  // namespace

PhasePicker::PhasePicker(Calculator& w) : w_(w), phases_(w.model()["Phases"]) {
  w["Frame3D13"].on.click += [this] { Show(); };
  ExplainFrameOnF1(w, w["Frame3D13"], [this] { Show(); });
  phases_.on.load +=
      [this] { w_.CenterOnCalculator(phases_, phases_.design().width, phases_.design().height); };
  const auto choose = [this](std::string_view option) {
    return [this, option] {
      phases_.Unload();
      w_[option].SetValue(true);
    };
  };
  for (std::string_view element : kThreePhaseElements) phases_[element].on.click += choose("TPh");
  for (std::string_view element : kSinglePhaseElements) phases_[element].on.click += choose("SPh");
  // The picker's keys: 3 or T for three-phase, 1 or S for single-phase, Esc closes it with
  // no choice.
  phases_.on.keyPress += [this, choose](int& key) {
    switch (key) {
      case '3':
      case 'T':
      case 't':
        choose("TPh")();
        break;
      case '1':
      case 'S':
      case 's':
        choose("SPh")();
        break;
      case kKeyEscape:
        phases_.Unload();
        break;
      default:
        break;
    }
  };
  for (const auto* elements : {&kThreePhaseElements, &kSinglePhaseElements}) {
    for (std::string_view element : *elements) {
      phases_[element].on.mouseMove +=
          [this] { w_["Stat"].SetCaption(" Click the picture or the system selected"); };
    }
  }
}

void PhasePicker::Show() {
  phases_.ShowOrBringToFront();
}

constinit const WindowRegistration kPhasesWindow = {
    .design = &PhasesDesign,
    .menu = {"MnuPhases", MenuSection::Help, "&Phase Systems"},
    .build = &BuildUnit<PhasePicker>,
    .show = nullptr,
};

}  // namespace kestrane
