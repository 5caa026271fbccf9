#include "window/phase_picker.h"

#include "window/ampacity_note.h"

namespace kestrane {
namespace {

// The elements of the picker that choose each phase system.
constexpr std::string_view kThreePhaseElements[] = {"Panel3ph", "Picture1", "Label2", "Label1"};
constexpr std::string_view kSinglePhaseElements[] = {"Panel1ph", "Picture2", "Label3", "Label4"};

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

}  // namespace kestrane
