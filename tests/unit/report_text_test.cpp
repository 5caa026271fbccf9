// The report's texts: the program's phrases go in as notation, every window text literally.
#include "report/report_text.h"

#include <gtest/gtest.h>

#include "report/keystrokes.h"

namespace kestrane::report {
namespace {

// Every batch goes into the same Document, so the text and the cursor carry over from one batch to
// the next, and a key in a later batch can change what an earlier one typed. A batch that does not
// parse counts as a test failure and is skipped, and the remaining ones are still typed.
std::string Typed(const std::vector<std::string>& batches) {
  keys::Document document;
  for (const std::string& batch : batches) {
    const auto strokes = keys::Parse(batch);
    EXPECT_TRUE(strokes.has_value()) << batch;
    if (strokes) document.Apply(*strokes);
  }
  return document.Text();
}

FeederFields Example() {
  FeederFields f;
  // This field is read as keys: the backspace and the Enter act, so the expected line shows
  // neither brace group but ends after the note.
  f.ampacityNote = "{BS}    NOTE! Current over 80 percent of the wire ampacity {ENTER}";
  f.motorText = "";
  f.phaseText = "3 Phase";
  f.runsText = "single run of #";
  f.materialText = " Copper";
  f.ratingText = "Rated 90°C. ";
  f.conduitText = "Installed in Magnetic conduit.";
  f.conduitSizeText3 = "Minimum Conduit Size for 3 #(x){+} is  2\"";
  // A phrase too: its backspace takes effect, and no {BS} appears in the expected conduit line.
  f.conduitSizeText4 = "{BS}";
  f.insulationText = "For XLPE or standard PVC insulation wires.";
  f.powerFactor = 0.9;
  f.voltage = "4+8(0)";
  f.current = "100";
  f.power = "83,040";
  f.powerUnit = "W";
  f.drop = "3.20";
  f.percent = "0.67";
  // A window text that looks like a key. It must come out character by character, as must the
  // brackets, plus signs and braces in the voltage and wire size.
  f.length = "^{END}";
  f.lengthUnit = "FT";
  f.wireSize = "(x){+}";
  return f;
}

TEST(ReportText, WindowTextsArriveAsDisplayedAndPhrasesAsKeys) {
  const std::string body = ComposeReportBody(Example());
  // The feeder name itself holds {BS} and %1, and both must survive unchanged next to the composed
  // body.
  const std::string document = Typed(FeederBlockBatches("{BS}%1", body));
  EXPECT_EQ(document,
            "\n"
            "Feeder - {BS}%1    NOTE! Current over 80 percent of the wire ampacity \n"
            "Voltage = 4+8(0) V, 3 Phase, I = 100 Ampers, PF = 0.9, P = 83,040 W\n"
            "Voltage Drop = 3.20 Volt, = 0.67 percent of the supply voltage.\n"
            "For ^{END} FT long, single run of #(x){+} Copper, Rated 90°C. \n"
            "Installed in Magnetic conduit. \n"
            "Minimum Conduit Size for 3 #(x){+} is  2\"  \n"
            "For XLPE or standard PVC insulation wires. \n" +
                std::string(66, '-') + "\n");
}

TEST(ReportText, HeadersWithTheJobNameTypedLiterally) {
  EXPECT_EQ(Typed(HeaderBatches("a+b (c)", "01/02/2026")),
            "\nVoltage Drop Calculations for a+b (c)\nDate: 01/02/2026\n" + std::string(66, '=') +
                "\nThe Minimum Conduit Size data is based a 40 percent fill, average\n"
                "cable dimensions. Verify with data for the actual cable used.\n" +
                std::string(66, '=') + "\n");
  // An empty job name leaves its two surrounding blanks, hence the double space before "Date:".
  EXPECT_EQ(Typed(ShortHeaderBatches("", "2026-12-16")),
            "\nVoltage Drop Calculations for  Date: 2026-12-16\n" + std::string(66, '=') + "\n");
}

}  // namespace
}  // namespace kestrane::report
