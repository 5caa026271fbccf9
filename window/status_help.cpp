// The status line explains the control under the pointer, and some controls when they take
// the keyboard focus; the text is often chosen by the window's state at that moment. Each hint
// sets its colour first (where it sets one), then its text; the last event wins. The option
// buttons are highlighted while they hold the focus, and a click on the status line closes the
// calculator.
#include "window/areas.h"

namespace kestrane {
namespace {

// Decides which event of the control a hint is attached to. A control that explains itself both
// ways has two rows in the table, as CmdUnit, OptMAG and SPh do.
enum class Trigger { PointerMoves, FocusGained };

// The colour a hint gives the status line.
enum class Shade {
  // Sets the colour anew, which also clears a red left behind by an earlier hint.
  WindowText,
  // Keeps whatever colour the line has. If the Frame3D15 hint has just turned it red, a focus hint
  // that follows is red as well, until a hint that sets the colour comes along.
  Unchanged,
  RedUnlessOneRun,  // red while more than one run is chosen, else unchanged
};

// Which of the hint's texts is shown.
enum class Choice {
  Always,             // text
  ThreePhase,         // text while TPh is selected, else otherwise
  PlainCurrentFrame,  // text while Frame3D2 reads exactly "Current ( I )", else otherwise
  Nec,                // text while NECCommd reads exactly "NEC", else otherwise
  PhaseFlagZero,      // text while the phase flag is 0, else otherwise
  OneRun,             // text while OptionNOR1 is selected, else otherwise
  // The only choice that uses the third text. It looks at the colour of the control being
  // explained, not at that of the status line.
  ByOwnColour,        // red: text; window text: otherwise; any other colour: third
  // The row's text is not read in this case, so it can be left empty.
  TextUnchanged,      // only the colour changes
};

// One row of the table. Texts left out default to empty, and a choice that lands on an empty text
// blanks the line, so a row whose choice can pick otherwise or third has to supply them.
struct Hint {
  std::string_view control;
  Trigger trigger;
  Shade shade;
  Choice choice;
  std::string_view text;
  std::string_view otherwise = {};
  std::string_view third = {};
};

// Shared by rows of both triggers, so a change of wording shows for the pointer and for the
// keyboard.
constexpr std::string_view kKeyboardHint = " Use keyboard arrows and Tab Key to modify values";
constexpr std::string_view kSystemHint = " Click the word - System - for explanation.";

// No control has two rows with the same trigger, so a single event runs a single hint from here; a
// second such row would add another handler that writes to the same line. The handlers keep
// references to these rows, which is sound because the table lasts as long as the program.
constexpr Hint kHints[] = {
    {"Stat", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     "                                                C L I C K   H E R E   T O   C L O S E    "
     "T H E   C A L C U L A T O R"},
    {"Frame3D1", Trigger::PointerMoves, Shade::WindowText, Choice::ThreePhase,
     "For Three Phase system always chose the phase to phase voltage.",
     "For Single Phase system chose the phase to phase or phase to neutral voltage as required."},
    {"Frame3D2", Trigger::PointerMoves, Shade::WindowText, Choice::PlainCurrentFrame,
     " Use the current of the most heavily loaded wire as an input.",
     " Verify the Full Load Current (also FLA - Full Load Amps) value with the motor manufacturer "
     "data."},
    {"Frame3D3", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " Power - Represents the total load - use power as the input value only for a balanced "
     "load."},
    {"Frame3D4", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " Power factor is the ratio of real power over apparent power, kW/kVA."},
    {"OptPF1", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " P.F. = 1.0 - Resistive load. For example heating and/or incandescent lighting."},
    {"OptPF09", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " P.F. = 0.9 - Mixed resistive and inductive load, power corrected fluorescent lighting "
     "e.t.c."},
    {"OptPF08", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " P.F. = 0.8 - Heavily inductive load. For example induction motors."},
    {"Frame3D6", Trigger::PointerMoves, Shade::WindowText, Choice::Always, kKeyboardHint},
    {"ComWS", Trigger::FocusGained, Shade::WindowText, Choice::Always, kKeyboardHint},
    {"Frame3D7", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     "Select the conduit material."},
    {"OptMAG", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " Magnetic - For example: EMT, Rigid steel."},
    {"OptNONM", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " Non-Magnetic - For example: PVC, Aluminum."},
    {"Frame3D8", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " Insert length of the feeder (one way) from the supply to the utilization point."},
    {"CmdUnit", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     "Click this button to toggle between the metric and imperial system."},
    {"CmdUnit", Trigger::FocusGained, Shade::Unchanged, Choice::Always,
     " Press space bar to toggle between the metric and imperial system."},
    {"Frame3D9", Trigger::PointerMoves, Shade::WindowText, Choice::PlainCurrentFrame,
     " Set the maximum rated conductor temperature.",
     " The Code may require to size the ampacity of motor feeder based on 75°C (167°F) rated "
     "conductors."},
    {"Frame3D10", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     "The amount of voltage loss from the supply voltage due to feeder resistance and "
     "impedance."},
    {"Frame3D11", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " Percent of Voltage drop - Voltage drop expressed as a percentage of the supply voltage."},
    {"Frame3D12", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " Select the wire material."},
    {"Frame3D13", Trigger::PointerMoves, Shade::WindowText, Choice::Always, kSystemHint},
    {"SPh", Trigger::PointerMoves, Shade::WindowText, Choice::Always, kSystemHint},
    {"Frame3D14", Trigger::PointerMoves, Shade::WindowText, Choice::Nec,
     " Based on National Electric Code. Click the word - Max. Ampacity - for explanation",
     " Based on Canadian Electrical Code. Click the word - Max. Ampacity - for explanation"},
    {"NECCommd", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     "Click this button to toggle between the NEC (USA) and CEC (Canada) ampacity tables."},
    {"Ampacit", Trigger::PointerMoves, Shade::WindowText, Choice::ByOwnColour,
     " Red colour indicates that the input current exceeds the maximum allowable wire ampacity.",
     " Black colour indicates that the input current exceeds 80 % of the maximum allowable wire "
     "ampacity.",
     " Green colour indicates that the input current is less than 80% of the allowable wire "
     "ampacity."},
    {"Ampacitf", Trigger::PointerMoves, Shade::WindowText, Choice::ByOwnColour,
     "Red colour indicates that the input current exceeds the maximum allowable wire ampacity.",
     "Black colour indicates that the input current exceeds 80 % of the maximum allowable wire "
     "ampacity.",
     "Green colour indicates that the input current is less than 80% of the allowable wire "
     "ampacity."},
    {"Frame3D15", Trigger::PointerMoves, Shade::RedUnlessOneRun, Choice::OneRun, " ",
     "See Maximum Ampacity definition for multiple conduit runs."},
    {"Frame3D16", Trigger::PointerMoves, Shade::WindowText, Choice::PhaseFlagZero,
     " Select Motor size to find out motor Full Load Ampers (NOTE - Select the appropriate LINE "
     "voltage first i.e. 208, 240, etc.)",
     " Select Motor size to find out motor Full Load Ampers (NOTE - Select the appropriate LINE "
     "voltage first i.e. 120, 208, 240 etc.)"},
    {"FrameCS", Trigger::PointerMoves, Shade::WindowText, Choice::Always,
     " Based on a 40% conduit fill, concentric stranded conductors. Verify with manufacturer "
     "information."},
    {"OpRRW", Trigger::PointerMoves, Shade::WindowText, Choice::Nec,
     " I.E. - RH, RHW, RHW-2, RHH (Table 3C. of the NEC)",
     " I.E. - R90, RW75, RW90, RW75(XLPE), RW90(XLPE)"},
    {"OpT", Trigger::PointerMoves, Shade::WindowText, Choice::Nec,
     " I.E. - THHN, THWN or THWN-2 (Table 3A. of the NEC)", " I.E. - T90"},
    {"Label5", Trigger::PointerMoves, Shade::WindowText, Choice::Always, kKeyboardHint},
    {"Label6", Trigger::PointerMoves, Shade::WindowText, Choice::Always, kKeyboardHint},
    {"CmdAbout", Trigger::PointerMoves, Shade::WindowText, Choice::TextUnchanged, {}},
    {"OptCU", Trigger::FocusGained, Shade::Unchanged, Choice::Always, kKeyboardHint},
    {"Opt90C", Trigger::FocusGained, Shade::Unchanged, Choice::Always, kKeyboardHint},
    {"Opt75C", Trigger::FocusGained, Shade::Unchanged, Choice::Always, kKeyboardHint},
    {"OptMAG", Trigger::FocusGained, Shade::Unchanged, Choice::Always, kKeyboardHint},
    {"OptNONM", Trigger::FocusGained, Shade::Unchanged, Choice::Always, kKeyboardHint},
    {"TPh", Trigger::FocusGained, Shade::Unchanged, Choice::Always, kKeyboardHint},
    {"SPh", Trigger::FocusGained, Shade::Unchanged, Choice::Always, kKeyboardHint},
};

// The 3-D option buttons that show a highlight while they hold the focus.
constexpr std::string_view kHighlighted[] = {
    "TPh",    "SPh",    "OptPF1", "OptPF09", "OptPF08", "OptCU", "OptAL",
    "Opt90C", "Opt75C", "OptMAG", "OptNONM", "OpRRW",   "OpT",
};

}  // namespace

// Turns the table into handlers, one per row, then adds the blanking, the highlights and the
// closing click. The handlers capture this and use it at each event, so the object must outlive
// the events of the calculator's controls.
StatusHelp::StatusHelp(Calculator& w) : w_(w) {
  for (const Hint& hint : kHints) {
    Control& control = w[hint.control];
    // A reference to the control's own event, so the handler added below is registered on the
    // control and not on a copy.
    Event<>& event =
        hint.trigger == Trigger::PointerMoves ? control.on.mouseMove : control.on.gotFocus;
    // The state is looked up when the event happens, not when the handler is attached, so the text
    // follows the options chosen by then. Capturing control by reference reaches the calculator's
    // control itself and not the loop's local name, so it stays valid after the loop.
    event += [this, &hint, &control] {
      Control& stat = w_["Stat"];
      // Read once because the shade and the choice can both depend on it. Over Frame3D15 with one
      // run, the colour stays and the text is a single blank; with two runs, the line turns red
      // and shows the advice.
      const bool oneRun = w_["OptionNOR1"].value();
      switch (hint.shade) {
        case Shade::WindowText:
          stat.SetColor(colors::kWindowText);
          break;
        case Shade::RedUnlessOneRun:
          // With one run nothing is set here, not even the normal colour, so the line keeps the
          // one it had.
          if (!oneRun) stat.SetColor(colors::kRed);
          break;
        case Shade::Unchanged:
          break;
      }
      // Stays true for Choice::Always, which therefore ends at the first text. The cases with two
      // texts overwrite it, and the last two cases return before it is used.
      bool first = true;
      switch (hint.choice) {
        case Choice::Always:
          break;
        case Choice::ThreePhase:
          first = w_["TPh"].value();
          break;
        case Choice::PlainCurrentFrame:
          // The comparison is exact, spaces included: any other caption of the frame selects the
          // second text, which speaks of motors.
          first = w_["Frame3D2"].caption() == "Current ( I )";
          break;
        case Choice::Nec:
          // Anything but "NEC" on the button selects the Canadian wording.
          first = w_["NECCommd"].caption() == "NEC";
          break;
        case Choice::PhaseFlagZero:
          // The flag is converted by Val and compared as a number, not as text.
          first = Val(w_.state().PhaseFlag) == 0;
          break;
        case Choice::OneRun:
          first = oneRun;
          break;
        case Choice::ByOwnColour:
          // Red takes the text about exceeding the ampacity and window text the one about
          // exceeding 80 %. There is no test for green: any remaining colour takes the third text,
          // so a new colour for these labels would be explained as green.
          if (control.color() == colors::kRed) {
            stat.SetCaption(hint.text);
          } else if (control.color() == colors::kWindowText) {
            stat.SetCaption(hint.otherwise);
          } else {
            stat.SetCaption(hint.third);
          }
          // The caption is already set, and going on would replace it with the first text.
          return;
        case Choice::TextUnchanged:
          // Leaves the old text in place; the shade handled above has already taken effect.
          return;
      }
      stat.SetCaption(first ? hint.text : hint.otherwise);
    };
  }

  // The bare area of the window blanks the line.
  w.window().on.mouseMove += [this] { w_.SetStatus(" ", colors::kWindowText); };

  // These handlers are added beside the hints, so an option such as OptCU both lights up and
  // explains itself when it gains the focus, while OptAL and OpT only light up.
  for (std::string_view name : kHighlighted) {
    // Refers to the calculator's control, so the two handlers may keep it after this pass of the
    // loop ends.
    Control& option = w[name];
    option.on.gotFocus += [&option] { option.SetHighlight(true); };
    // Undoes the highlight set on gaining the focus; without it, options already left would stay
    // lit.
    option.on.lostFocus += [&option] { option.SetHighlight(false); };
  }

  // A click on the status line closes the calculator, and with it the program.
  w["Stat"].on.click += [this] { w_.window().Unload(); };
}

}  // namespace kestrane
