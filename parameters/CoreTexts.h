// The core's visible texts (parameters/ and radio_link/): why an operation failed, why a
// value or a file was refused, in every language. Both front ends show them. The catalogue
// follows the contract of language/Catalogue.h.
#pragma once

#include "language/Catalogue.h"

enum class CoreText {
    // Why a port could not be opened, starting in lower case so that it can follow a name.
    PortMissing,
    PortBusy,
    PortNoPermission,
    PortNotSerial,
    PortSessionTerminal,
    PortNotOpened,
};

const TCatalogue<CoreText>& CatalogueOf(CoreText);
