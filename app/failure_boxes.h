#pragma once

// Installs the screensaver's failure handler: each failure is shown in message boxes
// (the detail first, then the kind's text), the window library is ended where the kind
// says so, and the process ends with the kind's code.
void installFailureBoxes();
