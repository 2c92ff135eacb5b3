// The kit's plain controls in one include, for windows that build their trees from them:
// label, button, edit, list entry and drop-down list.
#pragma once

#include "UIButton.h"
#include "UIComboBox.h"
#include "UIEdit.h"
#include "UILabel.h"
#include "UIListElement.h"
