// The graphical host: the main window over the session and the loaded plug-in.
#pragma once

#include "HostOptions.h"

namespace host {

// Needs a QApplication. With a screenshot folder, saves images of the screens there and returns.
int runGui(const Options& o);

}  // namespace host
