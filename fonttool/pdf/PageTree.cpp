/*
 * Collects page objects by a breadth-first walk of the page tree. The walk starts from the
 * catalog's "/Pages" reference and expands the "/Kids" of each "/Pages" node one level at a time.
 * A set of already-queued item pointers keeps any node from being walked twice. A PDF::LogicError
 * thrown during the walk is caught and written as a diagnostic, and the result is marked
 * incomplete but keeps what was found so far. GetAllPages returns only the page list of that walk.
 */
#include "fonttool/pdf/PageTree.h"

#include "fonttool/pdf/Diagnostics.h"

#include <unordered_set>

namespace corvelle {

PageTree WalkPageTree(PDF& pdf)
{
    PageTree tree;
    // Keyed by the pointer AsRefer returns, so two references that reach the same object count as
    // one node.
    std::unordered_set<const PDF::Item*> seen;
    try {
        PDF::Item& catalog = pdf.trailer.Get("/Root").Resolve();
        catalog.AsName("/Type", "/Catalog");
        std::vector<std::shared_ptr<PDF::Item>> level{catalog.Get("/Pages").AsRefer()};
        // The root is marked before the loop, so a "/Kids" entry that leads back to it is not
        // queued again.
        seen.insert(level.front().get());
        while (!level.empty()) {
            std::vector<std::shared_ptr<PDF::Item>> next;
            for (const auto& node : level) {
                PDF::Item& body = node->AsObject();
                const PDF::Item& type = body.Get("/Type");
                if (type.IsName("/Pages")) {
                    tree.nodes.push_back(node);
                    for (const PDF::Item& kid : body.Get("/Kids").AsArray()) {
                        auto target = kid.AsRefer();
                        // insert reports false for a node already met, which ends cycles and drops
                        // repeated pages.
                        if (seen.insert(target.get()).second)
                            next.push_back(std::move(target));
                    }
                } else if (type.IsName("/Page")) {
                    tree.pages.push_back(node);
                } else {
                    throw PDF::LogicError("Unknown item in /Kids");
                }
            }
            level = std::move(next);
        }
    } catch (const PDF::LogicError& e) {
        WriteDiagnostic(std::string("GetAllPages() exception with ") + e.what() + ".");
        // Pages and nodes gathered before the error stay in the result.
        tree.complete = false;
    }
    return tree;
}

std::vector<std::shared_ptr<PDF::Item>> GetAllPages(PDF& pdf)
{
    return WalkPageTree(pdf).pages;
}

} // namespace corvelle
