#pragma once
// The five-dollar-bill puzzle's controller.
//
// Main thread only.

namespace TFiveDollarBillController {

// Forgets that the glue was used (profile or episode changed).
void ResetUsedGlueFlag();

}  // namespace TFiveDollarBillController
