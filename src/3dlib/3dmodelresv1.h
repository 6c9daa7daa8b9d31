#pragma once

#include "3dlib/3dmodelres.h"

// A first-generation model (".rsm", versions 1.0 to 1.5): one main node named by the file,
// nodes with a pose and rotation keys, vertices already placed by each node's offset matrix.
class C3dModelResV1 final : public C3dModelRes {
public:
    std::unique_ptr<CRes> Clone() const override { return std::make_unique<C3dModelResV1>(); }
    bool Load(const std::string& fullName) override;

private:
    std::unique_ptr<C3dNodeRes> MakeNode(SModelFileNode& node) override;
};
