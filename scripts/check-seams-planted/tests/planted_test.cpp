#include "seamsplanted/planted.h"

// A test double answering what the real class leaves at its placeholder.
class CPlantedDouble : public CPlantedBase {
public:
    int PlantedAnswer() const override { return 7; }
};
