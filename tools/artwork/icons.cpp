// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Tool bar and menu icons as small SVG documents on a 24 x 24 grid.
#include "artwork.hpp"

namespace quaderon::art {
namespace {

// One palette for all icons: dark ink outlines, a few flat fills.
#define INK "#2c3e50"
#define BLUE "#3b7dd8"
#define BLUE_LIGHT "#9cc2f2"
#define GREEN "#3a9d4f"
#define AMBER "#f5a623"
#define AMBER_DARK "#c8700f"
#define RED "#d2403a"
#define WOOD "#d49a48"
#define WOOD_LIGHT "#f0c078"
#define WOOD_DARK "#8a5420"
#define FLOOR "#c4c0b6"
#define FLOOR_LIGHT "#dcd8ce"

const char* const kHead =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)";
const char* const kTail = "</svg>\n";

// A floor tile in the board's 4:3 shape, optionally with the goal frame.
const char* const kFloor = R"(<rect x="1.5" y="3.5" width="21" height="17" rx="1.5" fill=")" FLOOR
                           R"(" stroke=")" INK R"(" stroke-width="1"/>)";
const char* const kGoalFrame =
    R"(<rect x="3" y="5" width="18" height="14" rx="1" fill="none" stroke=")" AMBER R"(" stroke-width="2"/>)";
const char* const kCrate = R"(<rect x="5.5" y="7" width="13" height="10" fill=")" WOOD
                           R"(" stroke=")" WOOD_DARK R"(" stroke-width="1.2"/>)"
                           R"(<rect x="8" y="9.4" width="8" height="5.2" fill="#b87632"/>)"
                           R"(<path d="M8 14.6 L16 9.4" stroke=")" WOOD_LIGHT R"(" stroke-width="1.6"/>)";
// The crate as it stands on a goal: pale, with a bold dark diamond, as on the board.
const char* const kPlacedCrate =
    R"(<rect x="5.5" y="7" width="13" height="10" fill="#fae8aa" stroke="#40280e" stroke-width="1.2"/>)"
    R"(<path d="M12 9.2 L14.6 12 L12 14.8 L9.4 12 Z" fill="none" stroke="#2e1e0c" stroke-width="1.6"/>)";
const char* const kPusher =
    R"(<rect x="7" y="12" width="10" height="7.5" rx="3" fill=")" BLUE R"(" stroke=")" INK
    R"(" stroke-width="1"/>)"
    R"(<circle cx="12" cy="10" r="4.2" fill="#f6caa0" stroke=")" INK R"(" stroke-width="1"/>)"
    R"(<path d="M7.4 9 A4.6 4.6 0 0 1 16.6 9 Z" fill="#fac422" stroke=")" INK
    R"(" stroke-width="1" stroke-linejoin="round"/>)"
    R"(<circle cx="10.5" cy="11.2" r="0.8" fill=")" INK R"("/>)"
    R"(<circle cx="13.5" cy="11.2" r="0.8" fill=")" INK R"("/>)";

QByteArray svg(const QByteArray& body)
{
    return QByteArray(kHead) + "\n" + body + "\n" + kTail;
}

const char* const kArrowRight = R"(<path d="M3 9 H11 V4.5 L20.5 12 L11 19.5 V15 H3 Z" fill=")" BLUE
                                R"(" stroke=")" INK R"(" stroke-width="1.4" stroke-linejoin="round"/>)";
const char* const kArrowLeft = R"(<path d="M21 9 H13 V4.5 L3.5 12 L13 19.5 V15 H21 Z" fill=")" BLUE
                               R"(" stroke=")" INK R"(" stroke-width="1.4" stroke-linejoin="round"/>)";

// Small arrow pointing at an empty goal: the next level that still waits for a solution.
const char* const kUnsolvedRight =
    R"(<path d="M1.5 9.5 H7 V6 L13 12 L7 18 V14.5 H1.5 Z" fill=")" BLUE R"(" stroke=")" INK
    R"(" stroke-width="1.3" stroke-linejoin="round"/>)"
    R"(<path d="M18 5.5 L23 12 L18 18.5 L13 12 Z" fill=")" AMBER R"(" stroke=")" AMBER_DARK
    R"(" stroke-width="1.3" stroke-linejoin="round"/>)";
const char* const kUnsolvedLeft =
    R"(<path d="M22.5 9.5 H17 V6 L11 12 L17 18 V14.5 H22.5 Z" fill=")" BLUE R"(" stroke=")" INK
    R"(" stroke-width="1.3" stroke-linejoin="round"/>)"
    R"(<path d="M6 5.5 L11 12 L6 18.5 L1 12 Z" fill=")" AMBER R"(" stroke=")" AMBER_DARK
    R"(" stroke-width="1.3" stroke-linejoin="round"/>)";

const char* const kGoto = R"(<rect x="2.5" y="2.5" width="19" height="19" rx="4" fill=")" BLUE
                          R"(" stroke=")" INK R"(" stroke-width="1.2"/>)"
                          R"(<path d="M9.8 6 L8.2 18 M15.8 6 L14.2 18 M6 9.6 H18.5 M5.5 14.4 H18" )"
                          R"(stroke="#ffffff" stroke-width="2" stroke-linecap="round"/>)";

const char* const kFolder =
    R"(<path d="M2 6 A1.5 1.5 0 0 1 3.5 4.5 H9 L11 6.5 H19 A1.5 1.5 0 0 1 20.5 8 V18.5 H2 Z" fill=")" AMBER_DARK
    R"(" stroke=")" INK R"(" stroke-width="1.2" stroke-linejoin="round"/>)"
    R"(<path d="M2 18.5 L5 10 H22.5 L20.5 18.5 Z" fill=")" AMBER R"(" stroke=")" INK
    R"(" stroke-width="1.2" stroke-linejoin="round"/>)"
    R"(<rect x="10" y="11.5" width="6" height="4.5" fill=")" WOOD R"(" stroke=")" WOOD_DARK
    R"(" stroke-width="1"/>)";

const char* const kHome =
    R"(<path d="M5 11 V20.5 H19 V11" fill="#f4efe4" stroke=")" INK
    R"(" stroke-width="1.4" stroke-linejoin="round"/>)"
    R"(<path d="M2.5 12.5 L12 3.5 L21.5 12.5" fill="none" stroke=")" RED
    R"(" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>)"
    R"(<rect x="10" y="14" width="4" height="6.5" fill=")" BLUE R"(" stroke=")" INK R"(" stroke-width="1"/>)";

const char* const kPlayback =
    R"(<circle cx="12" cy="12" r="9.5" fill=")" GREEN R"(" stroke=")" INK R"(" stroke-width="1.2"/>)"
    R"(<path d="M9.5 7.5 L17 12 L9.5 16.5 Z" fill="#ffffff" stroke="#ffffff" )"
    R"(stroke-width="1.2" stroke-linejoin="round"/>)";

const char* const kInfo =
    R"(<circle cx="12" cy="12" r="9.5" fill=")" BLUE R"(" stroke=")" INK R"(" stroke-width="1.2"/>)"
    R"(<circle cx="12" cy="7.3" r="1.5" fill="#ffffff"/>)"
    R"(<path d="M10 10.5 H12.6 V16.5 M10 16.8 H14.5" fill="none" stroke="#ffffff" )"
    R"(stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>)";

const char* const kMail =
    R"(<rect x="2.5" y="5.5" width="19" height="13" rx="1.5" fill="#ffffff" stroke=")" INK
    R"(" stroke-width="1.4"/>)"
    R"(<path d="M3 6.5 L12 13 L21 6.5 M3 18 L9.5 11.5 M21 18 L14.5 11.5" fill="none" )"
    R"(stroke=")" BLUE R"(" stroke-width="1.4" stroke-linejoin="round"/>)";

const char* const kPencil = R"(<path d="M4 20 L5.2 15 L16 4.2 A1.8 1.8 0 0 1 18.5 4.2 L19.8 5.5 )"
                            R"(A1.8 1.8 0 0 1 19.8 8 L9 18.8 Z" fill="#fac422" stroke=")" INK
                            R"(" stroke-width="1.3" stroke-linejoin="round"/>)"
                            R"(<path d="M14.5 5.7 L18.3 9.5" stroke=")" INK R"(" stroke-width="1.3"/>)"
                            R"(<path d="M15.5 4.7 L16 4.2 A1.8 1.8 0 0 1 18.5 4.2 L19.8 5.5 A1.8 1.8 0 0 1 )"
                            R"(19.8 8 L19.3 8.5 Z" fill="#e98a9a"/>)"
                            R"(<path d="M4 20 L5.2 15 L9 18.8 Z" fill="#f0d9b5" stroke=")" INK
                            R"(" stroke-width="1.1" stroke-linejoin="round"/>)"
                            R"(<path d="M4 20 L4.5 17.9 L6.1 19.5 Z" fill=")" INK R"("/>)";

const char* const kRestart = R"(<path d="M6.2 7 A8 8 0 1 1 4.2 13.5" fill="none" stroke=")" BLUE
                             R"(" stroke-width="2.6" stroke-linecap="round"/>)"
                             R"(<path d="M2.8 3.5 L9 4 L5.5 9.5 Z" fill=")" BLUE R"(" stroke=")" BLUE
                             R"(" stroke-width="1.2" stroke-linejoin="round"/>)";

const char* const kRibbon = R"(<path d="M4.5 2.5 H14.5 V21 L9.5 16.5 L4.5 21 Z" fill=")" RED
                            R"(" stroke=")" INK R"(" stroke-width="1.2" stroke-linejoin="round"/>)";
const char* const kBadgePlus = R"(<circle cx="17" cy="16" r="5.5" fill=")" GREEN R"(" stroke="#ffffff" )"
                               R"(stroke-width="1.2"/>)"
                               R"(<path d="M17 13 V19 M14 16 H20" stroke="#ffffff" stroke-width="1.8" )"
                               R"(stroke-linecap="round"/>)";
const char* const kBadgeBack = R"(<circle cx="17" cy="16" r="5.5" fill=")" BLUE R"(" stroke="#ffffff" )"
                               R"(stroke-width="1.2"/>)"
                               R"(<path d="M20 16 H14.5 M16.8 13.5 L14.3 16 L16.8 18.5" fill="none" )"
                               R"(stroke="#ffffff" stroke-width="1.8" stroke-linecap="round" )"
                               R"(stroke-linejoin="round"/>)";

const char* const kUndo = R"(<path d="M5 10 H14 A5 5 0 0 1 14 20 H10" fill="none" stroke=")" BLUE
                          R"(" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>)"
                          R"(<path d="M9.5 4.5 L3.5 10 L9.5 15.5 Z" fill=")" BLUE R"(" stroke=")" BLUE
                          R"(" stroke-width="1.2" stroke-linejoin="round"/>)";
const char* const kRedo = R"(<path d="M19 10 H10 A5 5 0 0 0 10 20 H14" fill="none" stroke=")" BLUE
                          R"(" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>)"
                          R"(<path d="M14.5 4.5 L20.5 10 L14.5 15.5 Z" fill=")" BLUE R"(" stroke=")" BLUE
                          R"(" stroke-width="1.2" stroke-linejoin="round"/>)";
const char* const kUndoMany = R"(<path d="M11.5 5 V19 L3 12 Z M21 5 V19 L12.5 12 Z" fill=")" BLUE
                              R"(" stroke=")" INK R"(" stroke-width="1.3" stroke-linejoin="round"/>)";
const char* const kRedoMany = R"(<path d="M12.5 5 V19 L21 12 Z M3 5 V19 L11.5 12 Z" fill=")" BLUE
                              R"(" stroke=")" INK R"(" stroke-width="1.3" stroke-linejoin="round"/>)";

const char* const kFloorDetail = R"(<path d="M2.5 4.5 H21.5" stroke=")" FLOOR_LIGHT R"(" stroke-width="1"/>)"
                                 R"(<path d="M12 4 V20 M2 12 H22" stroke="#a8a49a" stroke-width="0.8"/>)";
const char* const kGoalDiamond = R"(<path d="M12 8 L16.5 12 L12 16 L7.5 12 Z" fill=")" AMBER
                                 R"(" stroke=")" AMBER_DARK R"(" stroke-width="1" stroke-linejoin="round"/>)";

const char* const kWall =
    R"(<rect x="1.5" y="3.5" width="21" height="17" rx="1" fill="#7a2a22" stroke=")" INK
    R"(" stroke-width="1"/>)"
    R"(<path d="M2.5 4.5 H11.5 V11.5 H2.5 Z M12.5 4.5 H21.5 V11.5 H12.5 Z )"
    R"(M2.5 12.5 H6.5 V19.5 H2.5 Z M7.5 12.5 H16.5 V19.5 H7.5 Z M17.5 12.5 H21.5 V19.5 H17.5 Z" )"
    R"(fill="#c8483c"/>)"
    R"(<path d="M2.5 5.2 H11.5 M12.5 5.2 H21.5 M2.5 13.2 H6.5 M7.5 13.2 H16.5 M17.5 13.2 H21.5" )"
    R"(stroke="#e88a7e" stroke-width="1.2"/>)";

const char* const kOk = R"(<path d="M4 12.5 L9.5 18 L20 6.5" fill="none" stroke=")" GREEN
                        R"(" stroke-width="3.4" stroke-linecap="round" stroke-linejoin="round"/>)";
const char* const kCancel = R"(<path d="M5.5 5.5 L18.5 18.5 M18.5 5.5 L5.5 18.5" fill="none" stroke=")" RED
                            R"(" stroke-width="3.4" stroke-linecap="round"/>)";

// Orientation pictures: a shape and its image, across the axis of the transformation.
const char* const kMirror =
    R"(<path d="M10 4 V20 H2.5 Z" fill=")" BLUE R"(" stroke=")" INK
    R"(" stroke-width="1.2" stroke-linejoin="round"/>)"
    R"(<path d="M14 4 V20 H21.5 Z" fill=")" BLUE_LIGHT R"(" stroke=")" INK
    R"(" stroke-width="1.2" stroke-linejoin="round"/>)"
    R"(<path d="M12 1.5 V22.5" stroke=")" RED R"(" stroke-width="1.4" stroke-dasharray="2 1.6"/>)";
const char* const kUpsideDown =
    R"(<path d="M4 10 H20 V2.5 Z" fill=")" BLUE R"(" stroke=")" INK
    R"(" stroke-width="1.2" stroke-linejoin="round"/>)"
    R"(<path d="M4 14 H20 V21.5 Z" fill=")" BLUE_LIGHT R"(" stroke=")" INK
    R"(" stroke-width="1.2" stroke-linejoin="round"/>)"
    R"(<path d="M1.5 12 H22.5" stroke=")" RED R"(" stroke-width="1.4" stroke-dasharray="2 1.6"/>)";
const char* const kTurned = R"(<path d="M3 3 H11 L3 11 Z" fill=")" BLUE R"(" stroke=")" INK
                            R"(" stroke-width="1.2" stroke-linejoin="round"/>)"
                            R"(<path d="M21 21 H13 L21 13 Z" fill=")" BLUE_LIGHT R"(" stroke=")" INK
                            R"(" stroke-width="1.2" stroke-linejoin="round"/>)"
                            R"(<path d="M15.5 4.5 A8 8 0 0 1 19.5 9" fill="none" stroke=")" RED
                            R"(" stroke-width="1.6" stroke-linecap="round"/>)"
                            R"(<path d="M21.6 7.6 L19.8 11.2 L17.2 8.4 Z" fill=")" RED R"("/>)"
                            R"(<path d="M8.5 19.5 A8 8 0 0 1 4.5 15" fill="none" stroke=")" RED
                            R"(" stroke-width="1.6" stroke-linecap="round"/>)"
                            R"(<path d="M2.4 16.4 L4.2 12.8 L6.8 15.6 Z" fill=")" RED R"("/>)";

// The program icon: the pusher next to a crate on its goal, on a rounded floor tile.
const char* const kProgram =
    R"(<rect x="1" y="1" width="22" height="22" rx="4" fill="#424a5c"/>)"
    R"(<rect x="2" y="2" width="20" height="20" rx="3" fill=")" FLOOR R"("/>)"
    R"(<path d="M12 2 V22 M2 12 H22" stroke="#424a5c" stroke-width="0.6"/>)"
    R"svg(<g transform="translate(6.6 4) scale(0.72)">)svg"
    R"(<rect x="3" y="5" width="18" height="14" rx="1" fill=")" FLOOR R"(" stroke=")" AMBER
    R"(" stroke-width="2.4"/>)"
    R"(<rect x="5.5" y="7" width="13" height="10" fill=")" WOOD R"(" stroke=")" WOOD_DARK
    R"(" stroke-width="1.2"/>)"
    R"(<rect x="8" y="9.4" width="8" height="5.2" fill="#b87632"/>)"
    R"(<path d="M8 14.6 L16 9.4" stroke=")" WOOD_LIGHT R"(" stroke-width="1.6"/>)"
    R"(</g>)"
    R"svg(<g transform="translate(-2.2 1.6) scale(0.75)">)svg"
    R"(<rect x="7" y="12" width="10" height="7.5" rx="3" fill=")" BLUE R"(" stroke=")" INK
    R"(" stroke-width="1"/>)"
    R"(<circle cx="12" cy="10" r="4.2" fill="#f6caa0" stroke=")" INK R"(" stroke-width="1"/>)"
    R"(<path d="M7.4 9 A4.6 4.6 0 0 1 16.6 9 Z" fill="#fac422" stroke=")" INK
    R"(" stroke-width="1" stroke-linejoin="round"/>)"
    R"(<circle cx="10.5" cy="11.2" r="0.8" fill=")" INK R"("/>)"
    R"(<circle cx="13.5" cy="11.2" r="0.8" fill=")" INK R"("/>)"
    R"(</g>)"
    R"(<rect x="1.5" y="1.5" width="21" height="21" rx="3.6" fill="none" stroke=")" INK
    R"(" stroke-width="1"/>)";

QByteArray cat(std::initializer_list<const char*> parts)
{
    QByteArray out;
    for (const char* p : parts)
        out += p;
    return out;
}

} // namespace

std::vector<Icon> makeIcons()
{
    auto icon = [](const char* name, const QByteArray& body) {
        return Icon{QString::fromLatin1(name), svg(body)};
    };
    return {
        icon("tbnNxtLvl", kArrowRight),
        icon("tbnPrvLvl", kArrowLeft),
        icon("tbnNextUnsolved", kUnsolvedRight),
        icon("tbnPrevUnsolved", kUnsolvedLeft),
        icon("tbnGotoLvl", kGoto),
        icon("tbnLoadLvl", kFolder),
        icon("tbnToStandard", kHome),
        icon("tbnPlayback", kPlayback),
        icon("tbnInfo", kInfo),
        icon("tbnEMail", kMail),
        icon("tbnEdit", kPencil),
        icon("tbnRestartLvl", kRestart),
        icon("tbnSetBmk", cat({kRibbon, kBadgePlus})),
        icon("tbnGotoBmk", cat({kRibbon, kBadgeBack})),
        icon("tbnUndo", kUndo),
        icon("tbnRedo", kRedo),
        icon("tbnUndoMany", kUndoMany),
        icon("tbnRedoMany", kRedoMany),
        icon("tbnSpace", cat({kFloor, kFloorDetail})),
        icon("tbnGoal", cat({kFloor, kGoalFrame, kGoalDiamond})),
        icon("tbnBox", cat({kFloor, kCrate})),
        icon("tbnBoxGoal", cat({kFloor, kGoalFrame, kPlacedCrate})),
        icon("tbnMan", cat({kFloor, kPusher})),
        icon("tbnManGoal", cat({kFloor, kGoalFrame, kPusher})),
        icon("tbnWall", kWall),
        icon("tbnOK", kOk),
        icon("tbnCancel", kCancel),
        icon("mnuMirr", kMirror),
        icon("mnuKipp", kUpsideDown),
        icon("mnuTurn", kTurned),
        icon("quaderon", kProgram),
    };
}

#undef INK
#undef BLUE
#undef BLUE_LIGHT
#undef GREEN
#undef AMBER
#undef AMBER_DARK
#undef RED
#undef WOOD
#undef WOOD_LIGHT
#undef WOOD_DARK
#undef FLOOR
#undef FLOOR_LIGHT

} // namespace quaderon::art
