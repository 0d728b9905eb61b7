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

// The steps of the real-gas compressibility.
inline constexpr FaultPlace kPlaceZReducedPressure = 6101;  // P / Pc
inline constexpr FaultPlace kPlaceZReducedTemp = 6102;      // Tc / T
inline constexpr FaultPlace kPlaceZTermA = 6103;            // A
inline constexpr FaultPlace kPlaceZTermBSquared = 6104;     // -B^2
inline constexpr FaultPlace kPlaceZTermB = 6105;            // -B - 1/3
inline constexpr FaultPlace kPlaceZCubicP = 6106;           // p of the reduced cubic
inline constexpr FaultPlace kPlaceZCubicQ = 6107;           // q of the reduced cubic
inline constexpr FaultPlace kPlaceZDiscriminant = 6108;     // the discriminant
inline constexpr FaultPlace kPlaceZRootU = 6110;            // the first cube root
inline constexpr FaultPlace kPlaceZRootV = 6111;            // the second cube root

// The steps of the compressor design.
inline constexpr FaultPlace kPlaceDesignInletVolume = 6201;       // inlet specific volume
inline constexpr FaultPlace kPlaceDesignStdFlowOfMass = 6203;     // SCFM of a mass flow
inline constexpr FaultPlace kPlaceDesignMassOfStdFlow = 6204;     // mass flow of SCFM
inline constexpr FaultPlace kPlaceDesignMassOfInletFlow = 6206;   // mass flow of ICFM
inline constexpr FaultPlace kPlaceDesignStdOfInletFlow = 6207;    // SCFM of ICFM
inline constexpr FaultPlace kPlaceDesignExponentRatio = 6208;     // polytropic exponent ratio
inline constexpr FaultPlace kPlaceDesignOverallRatio = 6209;      // overall pressure ratio
inline constexpr FaultPlace kPlaceDesignOneStageTrial = 6210;     // stage rule: one stage
inline constexpr FaultPlace kPlaceDesignStageRule = 6211;         // stage rule: past five
inline constexpr FaultPlace kPlaceDesignTrialPressure = 6212;     // stage rule: trial pressure
inline constexpr FaultPlace kPlaceDesignTrialTemperature = 6213;  // stage rule: trial temp.
inline constexpr FaultPlace kPlaceDesignTypedStages = 6214;       // typed count past five
inline constexpr FaultPlace kPlaceDesignStageRatio = 6215;        // equal stage ratio
inline constexpr FaultPlace kPlaceDesignDischPressure = 6216;     // stage discharge pressure
inline constexpr FaultPlace kPlaceDesignDischTemp = 6217;         // stage discharge temperature
inline constexpr FaultPlace kPlaceDesignHead = 6219;              // stage polytropic head
inline constexpr FaultPlace kPlaceDesignSuctionFlow = 6220;       // stage suction ACFM
inline constexpr FaultPlace kPlaceDesignDischFlow = 6221;         // stage discharge ACFM
inline constexpr FaultPlace kPlaceDesignGasPower = 6222;          // stage gas horsepower
inline constexpr FaultPlace kPlaceDesignTotals = 6223;            // total head and power

// The steps of the off-design conversion and the test conversion.
inline constexpr FaultPlace kPlacePerfExponentRatio = 6301;      // equal head: m of the from side
inline constexpr FaultPlace kPlacePerfHeadFactor = 6302;         // equal head: the head factor
inline constexpr FaultPlace kPlacePerfPressureRise = 6303;       // equal head: from-side rise
inline constexpr FaultPlace kPlacePerfPressureExponent = 6304;   // equal head: to-side exponent
inline constexpr FaultPlace kPlacePerfConvertedPressure = 6305;  // equal head: the pressure
inline constexpr FaultPlace kPlacePerfSpeedExponents = 6306;     // new speed: m of both sides
inline constexpr FaultPlace kPlacePerfHead = 6307;               // new speed: from-side head
inline constexpr FaultPlace kPlacePerfFanLaw = 6308;             // new speed: to-side head
inline constexpr FaultPlace kPlacePerfHeadRatio = 6309;          // new speed: ratio of the head
inline constexpr FaultPlace kPlacePerfSpeedPressure = 6310;      // new speed: the pressure
inline constexpr FaultPlace kPlaceTestFlowPressure = 6401;       // test flow: pressure ratio
inline constexpr FaultPlace kPlaceTestFlowTemperature = 6402;    // test flow: temperature ratio
inline constexpr FaultPlace kPlaceTestPressure = 6403;           // test pressure made absolute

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
