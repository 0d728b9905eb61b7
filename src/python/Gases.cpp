#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/CaseRules.h"
#include "engine/GasFile.h"
#include "engine/GasSource.h"
#include "engine/Steps.h"
#include "files/Files.h"
#include "format/Cp437.h"
#include "format/Letters.h"
#include "model/CaseRecord.h"
#include "model/FaultPlace.h"
#include "python/Bindings.h"
#include "python/Convert.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace velox::python {

namespace {

// The file of this module (found through one of its functions), for its delivered database.
std::string ModuleFile() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&ModuleFile), &info) == 0 || info.dli_fname == nullptr)
    return {};
  return info.dli_fname;
}

std::shared_ptr<GasSource> KeptSource(const std::optional<std::string>& path) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<GasSource>> kept;  // "" for the lookup
  const std::lock_guard<std::mutex> hold(mutex);
  const std::string key = path ? "=" + *path : "";
  if (const auto found = kept.find(key); found != kept.end()) return found->second;
  // A script that names file after file keeps only a few of them.
  if (kept.size() >= 16) kept.clear();
  auto& source = kept[key];
  {
    GasLookup lookup;
    lookup.explicitName = "gases";
    lookup.howToName = "or a path argument names one";
    if (path) {
      lookup.explicitPath = *path;
      lookup.explicitOnly = true;
    } else {
      static const std::string delivered = DeliveredGasDatabaseFor(ModuleFile());
      lookup.delivered = delivered;
    }
    source = std::make_shared<GasSource>(std::move(lookup));
  }
  return source;
}

}  // namespace

RunDatabase CallDatabase(const std::optional<std::string>& path) {
  return RunDatabase(KeptSource(path));
}

GasTable LoadGases(const std::optional<std::string>& path) {
  return CallDatabase(path).Require();
}

namespace {

py::list GasList(const GasTable& gas) {
  py::list list;
  for (int i = 1; i <= gas.gasCount; ++i) {
    const GasRecord& g = gas.gases[static_cast<std::size_t>(i)];
    list.append(py::dict("record"_a = i, "name"_a = Cp437StringToUtf8(g.name),
                         "formula"_a = Cp437StringToUtf8(g.formula), "molWeight"_a = g.molWeight,
                         "critPressure"_a = g.critPressure, "critTempR"_a = g.critTempR,
                         "k"_a = g.k));
  }
  return list;
}

}  // namespace

GasTable GasesOf(py::handle gases) {
  if (gases.is_none() || !py::isinstance<py::list>(gases)) return LoadGases(OptionalPath(gases));
  GasTable gas;
  const py::list list = gases.cast<py::list>();
  if (list.size() > static_cast<std::size_t>(GasTable::kCapacity)) {
    throw py::value_error("gases: at most " + std::to_string(GasTable::kCapacity) + " gases");
  }
  int i = 0;
  for (const py::handle item : list) {
    const std::string at = "gases[" + std::to_string(i) + "]";
    GasRecord& g = gas.gases[static_cast<std::size_t>(++i)];
    if (!py::isinstance<py::dict>(item)) {
      throw py::type_error(at + ": a dict as gases() gives, not " +
                           py::str(item.get_type().attr("__name__")).cast<std::string>());
    }
    const py::dict d = item.cast<py::dict>();
    // As the screen that adds a gas takes it: a name of 15 characters, a formula of 8, each
    // number what a field of four digits holds.
    auto text = [&](const char* key, std::size_t width, bool required) {
      if (!d.contains(key)) {
        if (required) throw py::key_error(at + ": no " + key);
        return std::string();
      }
      if (!py::isinstance<py::str>(d[key])) throw py::type_error(at + "." + key + ": a str");
      std::string cp437;
      const std::string why = Utf8TextRefusal(TextOf(d[key]), width, cp437);
      if (!why.empty()) throw py::value_error(at + "." + key + ": " + why);
      return UpperAscii(cp437);
    };
    auto number = [&](const char* key) {
      if (!d.contains(key)) throw py::key_error(at + ": no " + key);
      const double v = NumberArg(d[key], at + "." + key);
      const std::string why = NumberRefusal(v, case_range::kGasProperty);
      if (!why.empty()) throw py::value_error(at + "." + key + ": " + why);
      return v;
    };
    g.name = text("name", 15, true);
    g.formula = text("formula", 8, false);
    g.molWeight = number("molWeight");
    g.critPressure = number("critPressure");
    g.critTempR = number("critTempR");
    g.k = number("k");
  }
  gas.gasCount = static_cast<std::int16_t>(i);
  return gas;
}

namespace {

void Warn(const std::vector<Notice>& notices) {
  for (const Notice& n : notices) {
    PyErr_WarnEx(PyExc_UserWarning, NoticeText(n).c_str(), 1);
  }
}

py::dict Mix(const py::dict& composition, py::handle gases) {
  const GasTable gas = GasesOf(gases);
  CaseRecord rec;
  for (const auto& item : composition) {
    if (!py::isinstance<py::str>(item.first)) {
      throw py::type_error("composition: a gas is named by a str, not " +
                           py::str(item.first.get_type().attr("__name__")).cast<std::string>());
    }
    const std::string name = UpperAscii(Utf8ToCp437(TextOf(item.first)));
    int found = 0;
    for (int i = 1; i <= gas.gasCount && found == 0; ++i) {
      if (Trim(gas.gases[static_cast<std::size_t>(i)].name) == Trim(name)) found = i;
    }
    if (found == 0) {
      throw py::key_error("no gas named " + item.first.cast<std::string>() + " in the database");
    }
    const double percent = NumberArg(item.second, item.first.cast<std::string>());
    if (!(percent >= 0 && percent <= 100)) {
      throw py::value_error(item.first.cast<std::string>() + ": a percentage is 0 to 100");
    }
    rec.volPercent[static_cast<std::size_t>(found)] = percent;
  }
  const std::vector<Notice> notices = LeaveComposition(gas, rec);
  Warn(notices);
  py::dict percents;
  for (int i = 1; i <= gas.gasCount; ++i) {
    const double p = rec.volPercent[static_cast<std::size_t>(i)];
    if (p != 0)
      percents[py::str(Cp437StringToUtf8(gas.gases[static_cast<std::size_t>(i)].name))] = p;
  }
  return py::dict("volPercent"_a = percents, "mixMolWeight"_a = rec.mixMolWeight,
                  "mixCritPressure"_a = rec.mixCritPressure, "mixCritTempR"_a = rec.mixCritTempR,
                  "mixK"_a = rec.mixK, "mixGasConstant"_a = rec.mixGasConstant);
}

}  // namespace

void BindGases(py::module_& m) {
  m.def(
      "gases", [](py::handle path) { return GasList(LoadGases(OptionalPath(path))); },
      "path"_a = py::none(),
      R"(The gas database as a list of records, record 1 first.

Each record is a dict: ``record`` (its number), ``name``, ``formula``, ``molWeight``,
``critPressure`` [psia], ``critTempR`` [R] and ``k``. Without a path the database is the
one the command line finds: the VELOX4.DTA of the current folder, else the file
VELOX_GAS_DATABASE names, else the delivered one; it is read again only when the file
changed. A missing or damaged file raises VeloxError.

>>> import velox
>>> air = velox.gases()[14]
>>> air["name"], air["molWeight"], air["k"]
('AIR', 28.96, 1.4)
)");
  m.def("mix", &Mix, "composition"_a, "gases"_a = py::none(),
        R"(The properties of a gas mixture from its composition by volume.

``composition`` maps gas names (in any letter case) to percentages; percentages that do not
add up to 100 are normalised (with a UserWarning, as the composition screen asks), and an
empty composition is 100 % air. ``gases`` is the database: None for the one gases() finds
without a path, a path, or a list of records as gases() gives them. Returns the mixture's
``mixMolWeight``, ``mixCritPressure`` [psia], ``mixCritTempR`` [R], ``mixK`` and
``mixGasConstant`` [ft lbf/(lb R)] (the case fields the mixture fills in), and ``volPercent``,
the composition as it was mixed.

>>> import velox
>>> m = velox.mix({"methane": 80, "ethane": 20})
>>> round(m["mixMolWeight"], 3)
18.846
>>> m["volPercent"]
{'METHANE': 80.0, 'ETHANE': 20.0}
)");
}

}  // namespace velox::python
