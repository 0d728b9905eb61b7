#pragma once
// Where a run-time error was raised: the "address" the error window shows. Every place of
// the program that can raise an error is named here, by subsystem (the thousands and
// hundreds) and step (the units), so that an address reported by a user leads to one
// place in the code.
#include <cstdint>

namespace velox {

using FaultPlace = std::uint32_t;

// Program shell.
inline constexpr FaultPlace kPlaceMainLine = 1100;  // start-up and main line (out of memory)

// Screen windows.
inline constexpr FaultPlace kPlaceOpenWindow = 2101;  // opening a window: stack or pool full
inline constexpr FaultPlace kPlaceScroll = 2102;      // scrolling a window: scroll buffer full

// Gas properties.
inline constexpr FaultPlace kPlaceGasLoad = 4101;        // reading the gas database file
inline constexpr FaultPlace kPlaceGasSave = 4102;        // writing the gas database file
inline constexpr FaultPlace kPlaceGasScreens = 4201;     // add and delete gas screens
inline constexpr FaultPlace kPlaceGasMixing = 4401;      // mixing a composition
inline constexpr FaultPlace kPlaceGasProperties = 4402;  // the typed gas properties

// Case data.
inline constexpr FaultPlace kPlaceCaseScreens = 5201;  // project, process, curve screens
inline constexpr FaultPlace kPlaceCaseLoad = 5601;     // reading a case file
inline constexpr FaultPlace kPlaceCaseSave = 5602;     // writing a case file
inline constexpr FaultPlace kPlaceDataFiles = 5701;    // file names, paths, data-file list

// Calculations.
inline constexpr FaultPlace kPlaceCompressibility = 6100;  // real-gas compressibility
inline constexpr FaultPlace kPlaceDesign = 6200;           // compressor design
inline constexpr FaultPlace kPlacePerformance = 6300;      // off-design performance
inline constexpr FaultPlace kPlaceTestConvert = 6400;      // test conversion
inline constexpr FaultPlace kPlaceSweep = 6500;            // a sweep of designs

// Results and output.
inline constexpr FaultPlace kPlaceResults = 7100;   // result screens
inline constexpr FaultPlace kPlacePlot = 7200;      // curve plot and its picture file
inline constexpr FaultPlace kPlacePlotScale = 7201;  // the plot's ranges, points and value labels
inline constexpr FaultPlace kPlacePrinter = 7300;   // printed report and the printer port

// Inputs the calculations cannot take. A fault raised at one of these places, or at the
// typed gas properties (kPlaceGasProperties), comes from a value the user gave: it is the
// user's to put right, not a fault of the program.
inline constexpr FaultPlace kPlaceInputMixK = 6901;     // the gas's k (typed or mixed): mixK
inline constexpr FaultPlace kPlaceInputDesignK = 6902;  // the design conditions' k: designK
inline constexpr FaultPlace kPlaceInputActualK = 6903;  // the actual (test) conditions' k: actualK
// A curve point with a flow but no discharge pressure, which a change of speed leaves with
// no pressure to solve for.
inline constexpr FaultPlace kPlaceInputCurvePoint = 6910;

// Whether a fault at `place` comes from the user's input (see above).
constexpr bool IsInputPlace(FaultPlace place) {
  return place == kPlaceGasProperties || (place >= 6900 && place <= 6999);
}

}  // namespace velox
