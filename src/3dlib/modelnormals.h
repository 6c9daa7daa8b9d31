#pragma once

struct SModelMesh;

// Fills a mesh's face normals and smoothed corner normals. The normal of a face with the
// corners A, B and C is the normalised (B - C) x (A - C). A corner's normal is the normalised
// sum, over every face G that uses the corner's vertex (its own face included), of G's normal
// once for each smoothing group of the corner's face that G also has. Degenerate faces get a
// zero normal, and a corner whose sum is zero takes its face's normal, so no normal is NaN.
// The faces' indices must be inside the vertex array (the readers check them). The cost
// grows with the faces and their smoothing groups, not with how many faces share a vertex.
void BuildModelNormals(SModelMesh& mesh);
