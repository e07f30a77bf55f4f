#include "forms/look.h"

namespace forms {

// Qt's fontconfig database applies fontconfig's antialias setting to every face it loads.
bool systemSmoothsText() { return true; }

}  // namespace forms
