// The calculator's small companion windows: the note on the basis of the ampacity values, the
// phase-system picker, the About window and the disclaimer it leads to. None of them changes a
// calculation; the picker only selects a phase option as a click on it would.
#include <string>

#include "window/areas.h"

namespace kestrane {
namespace {

// The note on the ampacity values: the lines of one code, joined by line feeds.
std::string AmpacityNote(bool nec) {
  std::string text =
      "Maximum Allowable Ampacity values for singular run assume:\n"
      " - Not more than 3 conductors in raceway or cable.\n"
      " - Ambient temperatures of 30°Celsius (86°F).\n"
      "\n";
  text += nec ? "SOURCE:   2002 NEC Section 310.15 (Tables 310.16 and 310.17)\n"
              : "SOURCE:   Tables 1-4 \n2002 Canadian Electrical Code - Part I.\n";
  text +=
      "\n"
      "Maximum Allowable Ampacity values for multiple runs assume:\n"
      " - Each run is installed in a separate raceway or cable assembly.\n"
      " - Each run contains not more than 3 conductors in raceway or cable.\n"
      " - All runs are installed horizontally in the air and spaced one diameter apart.\n"
      " - Ambient temperatures of 30°Celsius (86°F).\n"
      "\n"
      "See your local code for Correction Factors that affect ampacity\n"
      "calculations for multiple conduit installed underground or \n"
      "where spacing and/or configuration of runs affects the ampacity.";
  return text;
}

// The elements of the picker that choose each phase system.
constexpr std::string_view kThreePhaseElements[] = {"Panel3ph", "Picture1", "Label2", "Label1"};
constexpr std::string_view kSinglePhaseElements[] = {"Panel1ph", "Picture2", "Label3", "Label4"};

// The disclaimer as printed: the title, then the body in the small regular face, in black.
struct DisclaimerLine {
  std::string_view text;
  float size;
  bool bold;
  Color color;
};
constexpr float kBody = 8;
constexpr DisclaimerLine kDisclaimer[] = {
    {"     DISCLAIMER", 12, true, colors::kRed},
    {"", kBody, false, colors::kBlack},
    {"      This calculator is meant for electrical tradesmen who are able to interpret the data "
     "it provides.",
     kBody, false, colors::kBlack},
    {"      Use it together with the applicable electrical code and with the regulations of any "
     "other",
     kBody, false, colors::kBlack},
    {"      authority having jurisdiction over the installation.", kBody, false, colors::kBlack},
    {"", kBody, false, colors::kBlack},
    {"      Voltage drop of a circuit depends upon several factors, the value of which can not be "
     "precisely determined.",
     kBody, false, colors::kBlack},
    {"      The aim of this software is to provide a fast and convenient way of estimating the "
     "voltage drop.",
     kBody, false, colors::kBlack},
    {"      The correction factors used by this program were compiled from various manufacturers "
     "data tables.",
     kBody, false, colors::kBlack},
    {"      For a particular cable with a specific insulation the calculated voltage drop  may "
     "differ slightly from ",
     kBody, false, colors::kBlack},
    {"      the actual voltage drop; therefore, for critical installations it is always a good "
     "idea to verify the ",
     kBody, false, colors::kBlack},
    {"      estimate with the cable manufacturer's data. This applies also to the conduit seizing "
     "information provided.",
     kBody, false, colors::kBlack},
    {"", kBody, false, colors::kBlack},
    {"      Presence of any magnetic materials in proximity to the feeder may increase the value "
     "of "
     "the voltage drop.",
     kBody, false, colors::kBlack},
    {"", kBody, false, colors::kBlack},
    {"      The voltage drop values of this program assume that the average circuit operating "
     "temperature is 75°Celsius.",
     kBody, false, colors::kBlack},
    {"      A correction factor based on the the ratio of Current (I) to the Max. Ampacity is "
     "applied as follows:",
     kBody, false, colors::kBlack},
    {"             - ratio over 80% - correction factor 1.1  (same as for operating temp. of 90°C)",
     kBody, false, colors::kBlack},
    {"             - 60% to 80%   - correction factor 1.0", kBody, false, colors::kBlack},
    {"             - 60% or less  - correction factor 0.961", kBody, false, colors::kBlack},
    {"             - 50% or less  - correction factor 0.943", kBody, false, colors::kBlack},
    {"             - 40% or less  - correction factor 0.925", kBody, false, colors::kBlack},
    {"", kBody, false, colors::kBlack},
    {"      The Full Load Current (FLA) values of electrical motors provided here are "
     "approximate.",
     kBody, false, colors::kBlack},
    {"      Typical motor voltage systems are very limited. This software assume that the user "
     "poses such knowledge",
     kBody, false, colors::kBlack},
    {"      ", kBody, false, colors::kBlack},
    {"      This software is sold as is, without any warranty of performance, accuracy or of any "
     "other kind, express or implied.",
     kBody, false, colors::kBlack},
    {"      The user assumes the entire risk of using it.", kBody, false, colors::kBlack},
    {"      The seller's liability is limited to the replacement of the product or the refund of "
     "its purchase price.",
     kBody, false, colors::kBlack},
};

}  // namespace

Companions::Companions(Calculator& w)
    : w_(w), phases_(w.model()["Phases"]), about_(w.model()["About"]), discl_(w.model()["Discl"]) {
  // The ampacity note, from the two values and from the caption of their frame.
  for (std::string_view name : {"Ampacit", "Ampacitf", "Frame3D14"}) {
    w[name].on.click += [this] { ShowAmpacityNote(); };
  }

  // The phase-system picker opens from the caption of the phase frame.
  w["Frame3D13"].on.click += [this] { ShowPhasePicker(); };

  // From the keyboard, F1 on a control of either frame opens its explanation.
  const auto explainOnF1 = [this](std::string_view frameName, void (Companions::*show)()) {
    const Control& frame = w_[frameName];
    for (const auto& control : w_.window().controls()) {
      for (const Control* c = control->container(); c != nullptr; c = c->container()) {
        if (c != &frame) continue;
        control->on.keyDown += [this, show](int key, int) {
          if (key == kKeyF1) (this->*show)();
        };
        break;
      }
    }
  };
  explainOnF1("Frame3D13", &Companions::ShowPhasePicker);
  explainOnF1("Frame3D14", &Companions::ShowAmpacityNote);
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

  // About: opened from the calculator's button; a second press brings it to the front.
  w["CmdAbout"].on.click += [this] {
    if (about_.loaded() && about_.visible()) {
      about_.BringToFront();
    } else {
      about_.Show();
    }
  };
  about_.on.load += [this] {
    w_.CenterOnCalculator(about_, about_.design().width, about_.design().height);
    about_.SetCaption("About " + w_.state().Program);
  };
  about_.on.activate += [this] {
    about_["Lbl_Program"].SetCaption(w_.state().Program);
    about_["Lbl_Version"].SetCaption(w_.state().Version);
    about_["Command3"].SetFocus();
  };
  about_["Command3"].on.click += [this] { about_.Unload(); };
  about_.on.click += [this] { about_.Unload(); };
  about_["Command2"].on.click += [this] { discl_.ShowModal(); };

  // The disclaimer: printed anew at each activation; its button, a click on it or a key
  // closes it.
  discl_.on.activate += [this] {
    w_.CenterOnCalculator(discl_, discl_.design().width, discl_.design().height);
    PrintDisclaimer();
  };
  discl_["Command3"].on.click += [this] { discl_.Unload(); };
  discl_.on.click += [this] { discl_.Unload(); };
  discl_.on.keyPress += [this](int&) { discl_.Unload(); };
}

void Companions::ShowAmpacityNote() {
  w_.platform().dialogs.MessageBox(AmpacityNote(w_["NECCommd"].caption() == "NEC"), kMsgInformation,
                                   "Maximum Conductor Ampacity");
}

void Companions::ShowPhasePicker() {
  if (phases_.loaded() && phases_.visible()) {
    phases_.BringToFront();
  } else {
    phases_.Show();
  }
}

void Companions::PrintDisclaimer() {
  discl_.Cls();
  for (const DisclaimerLine& line : kDisclaimer) {
    discl_.Print(PrintedLine{std::string(line.text), line.size, line.bold, line.color});
  }
}

}  // namespace kestrane
