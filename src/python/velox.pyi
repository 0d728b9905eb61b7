# Type stub of the Python module velox (an extension module of the VELOX engine).
import os
from typing import Any, Literal, Mapping, Optional, Sequence, Tuple, Union

import numpy
import numpy.typing

__version__: str

PathArg = Union[str, os.PathLike[str]]
# The gas database of a case or a call: None (the VELOX4.DTA a call finds), a path, or records.
GasesArg = Union[None, str, os.PathLike[str], Sequence[dict[str, Any]]]
GasRecord = dict[str, Any]  # record, name, formula, molWeight, critPressure, critTempR, k
Result = dict[str, Any]  # the keys of one object of `velox design --json` (and the others)

class VeloxError(Exception):
    type: int
    name: str
    place: int
    detail: str
    def __init__(self, message: str, type: int, name: str, place: int, detail: str) -> None: ...

class Case:
    # Project texts.
    caseFileName: str
    company: str
    engineer: str
    projectTitle: str
    compressorTitle: str
    gasMixtureTitle: str
    caseDate: str
    # Gas mixture: the composition by gas name, as mix() gives it (those above 0).
    volPercent: dict[str, float]
    mixCritPressure: float
    mixCritTempR: float
    mixMolWeight: float
    mixK: float
    mixGasConstant: float
    # Design inputs [psia, F]; each code None when not entered (the screen's default).
    inletPressure: float
    inletTempF: float
    inletFlow: float
    flowUnits: Optional[Literal["ICFM", "lb/min", "SCFM"]]
    outletPressure: float
    gasDataMode: Optional[Literal["properties", "composition"]]
    polytropicEff: float
    stageChoice: Union[None, Literal["auto"], int]
    interstageTempF: float
    # Design results, stages 1 to stageCount.
    stageCount: int
    stageSuctP: list[float]
    stageSuctTR: list[float]
    stageDischP: list[float]
    stageDischTR: list[float]
    stageSuctZ: list[float]
    stageDischZ: list[float]
    stageAvgZ: list[float]
    stageHead: list[float]
    stageGasHP: list[float]
    stageSuctACFM: list[float]
    stageDischACFM: list[float]
    flowLbMin: float
    flowSCFM: float
    totalHead: float
    totalGasHP: float
    # Operating conditions, design and actual (or test) column.
    designInletP: float
    actualInletP: float
    designInletTF: float
    actualInletTF: float
    designMolWeight: float
    actualMolWeight: float
    designK: float
    actualK: float
    designSpeed: float
    actualSpeed: float
    designAvgZ: float
    actualAvgZ: float
    # Curves: curvePointCount rows of 5 (design) and 2 (test) columns.
    curvePointCount: int
    designCurve: list[list[float]]
    testCurve: list[list[float]]

    def __init__(self, fields: Optional[Mapping[str, Any]] = None, *, gases: GasesArg = None,
                 **more: Any) -> None: ...
    def to_dict(self) -> dict[str, Any]: ...
    def replace(self, **changes: Any) -> Case: ...
    def copy(self) -> Case: ...
    @property
    def fields(self) -> list[str]: ...
    @property
    def path(self) -> str: ...
    def __eq__(self, other: object) -> bool: ...

def load_case(path: PathArg, *, gases: GasesArg = None) -> Case: ...
def save_case(case: Case, path: PathArg) -> None: ...
def gases(path: Optional[PathArg] = None) -> list[GasRecord]: ...
def mix(composition: Mapping[str, float],
        gases: Union[None, PathArg, Sequence[GasRecord]] = None) -> dict[str, Any]: ...
def design(case: Case, *, units: str = "us", gases: Optional[PathArg] = None,
           method: Optional[str] = None, path: Optional[str] = None,
           **inputs: Union[float, str, Tuple[float, str]]) -> Result: ...
def performance(case: Case, *, units: str = "us", method: Optional[str] = None,
                path: Optional[str] = None,
                **inputs: Union[float, str, Tuple[float, str]]) -> Result: ...
def test(case: Case, *, units: str = "us", method: Optional[str] = None,
         path: Optional[str] = None, tip_diameter: Optional[float] = None,
         impellers: Optional[int] = None, tip_width: Optional[float] = None,
         viscosity: Union[None, float, Tuple[float, float]] = None,
         roughness: Optional[float] = None,
         discharge_temperatures: Optional[Sequence[float]] = None,
         test_efficiency: Optional[float] = None,
         specified_flow: Optional[float] = None,
         **inputs: Union[float, str, Tuple[float, str]]) -> Result: ...
def report(case: Case, path: Optional[PathArg] = None, *, routine: str = "design",
           pdf: bool = False, raw: bool = False, paper: Optional[str] = None,
           gases: Optional[PathArg] = None,
           method: Optional[str] = None, path_method: Optional[str] = None,
           **inputs: Union[float, str, Tuple[float, str]]) -> Union[None, str, bytes]: ...
def plot(case: Case, path: Optional[PathArg] = None, *, routine: str = "performance",
         format: Optional[str] = None, size: Optional[Tuple[int, int]] = None,
         **inputs: Union[float, str, Tuple[float, str]]) -> Union[None, str, bytes]: ...
def sweep(case: Case, vary: Mapping[str, Tuple[float, float, float]], *,
          jobs: Optional[int] = None, units: str = "us", gases: Optional[PathArg] = None,
          method: Optional[str] = None, path: Optional[str] = None,
          **inputs: Union[float, str, Tuple[float, str]]) -> dict[str, numpy.ndarray]: ...

# A map: a path to a map file (JSON or CSV) or a dict of the JSON form.
MapArg = Union["Map", str, os.PathLike[str], dict[str, Any]]
Number = float
class Map:
    title: str
    conditions: dict[str, Any]
    def __init__(self, source: Union[str, os.PathLike[str], dict[str, Any]]) -> None: ...
    def lines(self, *, units: str = "us") -> list[dict[str, Any]]: ...
    @staticmethod
    def from_case(case: Case, *, efficiency: Number) -> "Map": ...
    def plot(self, path: Optional[PathArg] = None, *, point: Optional[Result] = None,
             speed: Optional[Number] = None, flow: Optional[Number] = None,
             mass_flow: Optional[Number] = None, discharge_pressure: Optional[Number] = None,
             suction_pressure: Optional[Number] = None, suction_temp: Optional[Number] = None,
             control_margin: Optional[Number] = None, format: Optional[str] = None,
             size: Optional[Tuple[int, int]] = None, units: str = "us", method: str = "standard",
             compression_path: Optional[str] = None) -> Union[None, str, bytes]: ...
def operating_point(map: MapArg, *, speed: Optional[Number] = None, flow: Optional[Number] = None,
                    mass_flow: Optional[Number] = None, discharge_pressure: Optional[Number] = None,
                    suction_pressure: Optional[Number] = None, suction_temp: Optional[Number] = None,
                    control_margin: Optional[Number] = None, units: str = "us",
                    method: str = "standard", path: Optional[str] = None) -> Result: ...
def speed_for(map: MapArg, *, flow: Number, discharge_pressure: Number,
              suction_pressure: Optional[Number] = None, suction_temp: Optional[Number] = None,
              control_margin: Optional[Number] = None, units: str = "us",
              method: str = "standard", path: Optional[str] = None) -> Result: ...
def map_sweep(map: MapArg, *, vary: Mapping[str, Tuple[float, float, float]],
              speed: Optional[Number] = None, flow: Optional[Number] = None,
              mass_flow: Optional[Number] = None, discharge_pressure: Optional[Number] = None,
              suction_pressure: Optional[Number] = None, suction_temp: Optional[Number] = None,
              control_margin: Optional[Number] = None, units: str = "us",
              method: str = "standard", path: Optional[str] = None,
              jobs: Optional[int] = None) -> dict[str, numpy.ndarray]: ...
# state(): floats and strs for numbers T and P; for arrays, float64 arrays of their broadcast
# shape, `phase` (and for GERG-2008 `gergRange`) uint8 codes into `phaseNames`
# (`gergRangeNames`).
StateResult = dict[str, Any]
def state(composition: Mapping[str, float], T: Union[float, numpy.typing.ArrayLike],
          P: Union[float, numpy.typing.ArrayLike], *,
          method: Literal["peng-robinson", "gerg-2008"] = "peng-robinson", units: str = "us",
          gases: GasesArg = None, dew_point: bool = True,
          jobs: Optional[int] = None) -> StateResult: ...
