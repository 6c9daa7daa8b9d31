/*
 * Loads first-generation models through the shared loader, handing each node the model's alpha.
 */
#include "3dlib/3dmodelresv1.h"

#include "3dlib/3dnoderes.h"

bool C3dModelResV1::Load(const std::string& fullName)
{
    return LoadModel(fullName, &ReadModelV1);
}

std::unique_ptr<C3dNodeRes> C3dModelResV1::MakeNode(SModelFileNode& node)
{
    return std::make_unique<C3dNodeResV1>(*this, node, Alpha());
}
