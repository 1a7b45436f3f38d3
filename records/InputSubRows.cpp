#include "records/InputSubRows.h"

namespace inputsub {

Result LoadSubRows(InputContext&) { return Result::Ok(); }
Result SaveSubRows(InputContext&) { return Result::Ok(); }
void DiscardSubRowEdits(InputContext&) {}

}  // namespace inputsub
