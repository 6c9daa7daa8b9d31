/*
 * Loads second-generation models through the shared loader; its nodes take no alpha from the
 * model.
 */
#include "3dlib/3dmodelresv2.h"

#include "3dlib/3dnoderes.h"

bool C3dModelResV2::Load(const std::string& fullName)
{
    return LoadModel(fullName, &ReadModelV2);
}

std::unique_ptr<C3dNodeRes> C3dModelResV2::MakeNode(SModelFileNode& node)
{
    return std::make_unique<C3dNodeResV2>(*this, node);
}
