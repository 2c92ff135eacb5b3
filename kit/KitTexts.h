// The kit's own visible texts: the questions its hosts' save dialogs ask and the box of a
// skin that could not be built, every language side by side. The catalogue follows the
// contract of language/Catalogue.h.
#pragma once

#include "language/Catalogue.h"

enum class KitText {
    CreateFileQuestion,
    ReplaceFileQuestion,  // "%s": the file's name
    // Shown in Chinese whatever the program's language, as the kit's original did: the
    // skin is built before any language is known.
    SkinLoadFailed,
    SkinLoadFailedCaption,
};

const TCatalogue<KitText>& CatalogueOf(KitText);
