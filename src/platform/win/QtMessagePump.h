#pragma once

namespace tidewatch::win {

// The main thread's window-layer queue, pumped by the toolkit's event loop.
// Runs what is pending in that queue now; the toolkit glue installs itself
// when the toolkit's application object is made.
void PumpWindowLayer();

}  // namespace tidewatch::win
