#include "calc/TestPoints.h"

#include "calc/Performance.h"
#include "calc/TestConvert.h"

namespace velox {
namespace {

// Sets the rows of designCurve beyond `count` aside (all 0) and puts them back when it goes,
// also when the calculation in between fails.
class RowsSetAside {
 public:
  RowsSetAside(CaseRecord& rec, int count) : rec_(rec), count_(count), kept_(rec.designCurve) {
    for (int i = count_ + 1; i <= CaseRecord::kCurvePoints; ++i) rec_.designCurve[i] = {};
  }
  ~RowsSetAside() {
    for (int i = count_ + 1; i <= CaseRecord::kCurvePoints; ++i) rec_.designCurve[i] = kept_[i];
  }
  RowsSetAside(const RowsSetAside&) = delete;
  RowsSetAside& operator=(const RowsSetAside&) = delete;

 private:
  CaseRecord& rec_;
  int count_;
  decltype(CaseRecord::designCurve) kept_;
};

}  // namespace

void ConvertTestPoints(CaseRecord& rec) {
  TestConvert(rec);
  // PerformanceCalc counts every row whose flow or pressure is not 0; with the rows beyond
  // the test points set aside its count is the test points' count, since a converted test
  // point holds its gauge pressure + 14.69 psia, above 0 for any pressure the test screen
  // takes.
  const RowsSetAside aside(rec, rec.curvePointCount);
  PerformanceCalc(rec, Column::kActual, Column::kDesign);
}

}  // namespace velox
