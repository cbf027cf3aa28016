#pragma once
#include "fonttool/pdf/Pdf.h"

#include <memory>
#include <vector>

namespace corvelle {

struct PageTree {
    // Page objects, level by level in "/Kids" order, each once.
    std::vector<std::shared_ptr<PDF::Item>> pages;
    // The "/Pages" nodes met on the way.
    std::vector<std::shared_ptr<PDF::Item>> nodes;
    // False when the walk ended early on a node of the wrong shape.
    bool complete = true;
};

// Walks the page tree from the catalog. A node reached a second time (a
// page listed twice, or "/Kids" leading back to an ancestor) is not walked
// again. A node of the wrong shape ends the walk with a diagnostic line.
PageTree WalkPageTree(PDF& pdf);

std::vector<std::shared_ptr<PDF::Item>> GetAllPages(PDF& pdf);

} // namespace corvelle
