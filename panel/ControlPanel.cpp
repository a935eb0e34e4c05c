#include "panel/ControlPanel.h"

TPanelState PanelState;

void ResetPanelState() { PanelState = TPanelState{}; }
