// Program resources by number (the PNG images), embedded at build time, and the parsed form
// of the kit's image strings.
#pragma once

#include <cstddef>
#include <string>

#include "UIDefs.h"

struct TResourceData {
    const unsigned char* pData = nullptr;
    size_t nSize = 0;
};

// Registers the bytes of resource id (called by the generated resource table at start-up).
void RegisterUIResource(int id, const unsigned char* data, size_t size);
// The bytes of resource id, or an empty record when there is none.
TResourceData FindUIResource(int id);

// One image string, for example
//   res='159' restype='png' source='0,90,16,106' corner='2,2,2,2' mask='#FFFF00FF' dest='14,0,137,24'
// Missing parts keep their defaults: no source (whole image), no dest (whole control),
// no corner, no mask (0).
struct TImageInfo {
    int nResource = 0;
    std::string sResType;
    CDuiRect rcSource;
    bool bSource = false;
    CDuiRect rcDest;
    bool bDest = false;
    CDuiRect rcCorner;
    UIColor dwMask = 0;
    bool bValid = false;  // a resource number was found

    static TImageInfo Parse(const std::string& imageString);
};
