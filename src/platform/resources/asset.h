// A data asset: a configuration record authored as a JSON file under content/data/, loaded once
// and shared for the life of the app ("GameData/InteractableObjectDataBase").
#pragma once

#include <string>

#include "platform/reflect/type_info.h"

namespace gf {

class Asset : public Reflected {
public:
    /// The content path it was loaded from, without ".json".
    std::string assetPath;
};

}  // namespace gf
