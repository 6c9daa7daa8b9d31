#pragma once

// The fuzz configuration is built by clang, which cannot emit CP949 literals; the readers
// it builds hold none, so the charset guard stands aside here.
