// The ids of the embedded resources: the one list that the resource script, the
// program, its tests and the Linux embedder all read. Plain defines, so that the
// resource compiler reads it too.
#pragma once

// The computer-monitor pictogram, also drawn as the window icon.
#define RES_ICON_MONITOR 102
#define RES_ICON_MONITOR_SMALL 113

// The About window's picture of the scene, 110 x 83.
#define RES_BITMAP_LOGO 101

// Bitmaps of two scene textures that no shader samples; they are not embedded.
#define RES_BITMAP_SCENE_A 167
#define RES_BITMAP_SCENE_B 168

// Scene shaders ("TEXTFILE", each text ends at its "~" marker).
#define RES_BACKGROUND_FRAG 136
#define RES_BACKGROUND_VERT 137
#define RES_HEART_VERT 181
#define RES_HEART_FRAG 182
#define RES_BALL_FIELD_VERT 187
#define RES_BALL_FIELD_FRAG 188
#define RES_FIELD_COMPOSITE_FRAG 189

// Model texts (read whole, by their size) and the heart's mesh cache.
#define RES_RECTANGLE_MTL 140
#define RES_RECTANGLE_OBJ 141
#define RES_HEART_OBJ 179
#define RES_HEART_MTL 180
#define RES_HEART_MESH_DATA 183
#define RES_HEART_MESH_INDEX 184
// Only in the tests' image (tests/fixtures): a stack of three boxes with a material each.
#define RES_BOX_STACK_OBJ 185
#define RES_BOX_STACK_MTL 186
