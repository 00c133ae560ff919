#pragma once
// A colouring component bound to an in-memory pane, with its colour file in a temporary folder.
#include <string>

#include "colouring/PaneColourer.h"
#include "platform/MemoryLogPane.h"
#include "support/TempDir.h"

namespace tabrelo {

inline constexpr PaneStyle kUnpainted{};
inline constexpr PaneStyle kTextClass{PaneColour::Black, false, true};  // "[]" until the file says otherwise
inline constexpr PaneStyle kComment{PaneColour::Green, true, true};

constexpr PaneStyle Bold(PaneColour colour) { return PaneStyle{colour, true, false}; }
constexpr PaneStyle Plain(PaneColour colour) { return PaneStyle{colour, false, false}; }
constexpr PaneStyle Italic(PaneColour colour) { return PaneStyle{colour, false, true}; }
constexpr PaneStyle BoldItalic(PaneColour colour) { return PaneStyle{colour, true, true}; }

struct AttachedPars {
    explicit AttachedPars(const std::string& colourFile) {
        pars.ColorParsFile = dir.write("Pars.txt", colourFile);
        attached = pars.AttachPane(pane);
    }
    std::size_t lastLine() const { return pane.lineCount() - 1; }

    TempDir dir;
    MemoryLogPane pane;
    PaneColourer pars;
    AttachResult attached;
};

}  // namespace tabrelo
