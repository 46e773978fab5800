// The HTML definitions: the constant tag and entity tables that the SGML tokenizer reads HTML
// by. A table position is the number by which the tokenizer and every structured stream speak
// of an element, of an attribute (its index in start_element's present[] and values[]) or of an
// entity, so the tables' order is fixed and the constants below must follow it.
#pragma once
#include <cstdint>

// How a tag's content is read.
enum DtdContent : int16_t {
    DTD_EMPTY = 0,     // not kept open; its end tag is dropped
    DTD_LITERAL = 1,   // kept open; '&' and tags are text until its own end tag
    DTD_MIXED = 4,     // kept open; tags and references are read; its end tag closes it and
                       // everything opened after it
    DTD_UNNESTED = 6,  // start and end tags are passed on as they come; never kept open
};

struct TagRecord {
    const char* name;                    // upper case
    const char* const* attribute_names;  // upper case, sorted; null when the tag has none
    int16_t attribute_count;
    int16_t content_type;  // DtdContent
};

struct HTMLDtd {
    const TagRecord* tags;  // sorted by name, compared without regard to case
    int32_t tag_count;
    const char* const* entity_names;  // sorted by character code
    const char* const* entity_texts;  // replacement texts, same order
    int32_t entity_count;
};

// The browser's one set of definitions, handed to every tokenizer.
extern const HTMLDtd HTML_Dtd;

// The tag called `name` (letters A-Z in any case), or null.
const TagRecord* Dtd_FindTag(const HTMLDtd* dtd, const char* name);
// Position of the attribute `name` (any case) in the tag's list, or -1; a tag without a list
// has no attributes.
int32_t Dtd_FindAttribute(const TagRecord* tag, const char* name);
// Number of the entity `name` (exact case), or -1.
int32_t Dtd_FindEntity(const HTMLDtd* dtd, const char* name);

// Element numbers: positions in the tag table.
enum HTMLElement : int32_t {
    HTML_A = 0,
    HTML_ADDED = 1,
    HTML_ADDRESS = 2,
    HTML_AREA = 3,
    HTML_ARG = 4,
    HTML_B = 5,
    HTML_BASE = 6,
    HTML_BASEFONT = 7,
    HTML_BLOCKQUOTE = 8,
    HTML_BODY = 9,
    HTML_BR = 10,
    HTML_CAPTION = 11,
    HTML_CENTER = 12,
    HTML_CITE = 13,
    HTML_CMD = 14,
    HTML_CODE = 15,
    HTML_COMMENT = 16,
    HTML_DD = 17,
    HTML_DFN = 18,
    HTML_DIR = 19,
    HTML_DL = 20,
    HTML_DT = 21,
    HTML_EM = 22,
    HTML_FONT = 23,
    HTML_FORM = 24,
    HTML_H1 = 25,
    HTML_H2 = 26,
    HTML_H3 = 27,
    HTML_H4 = 28,
    HTML_H5 = 29,
    HTML_H6 = 30,
    HTML_H7 = 31,
    HTML_HEAD = 32,
    HTML_HL = 33,
    HTML_HR = 34,
    HTML_HTML = 35,
    HTML_I = 36,
    HTML_IMAGE = 37,
    HTML_IMG = 38,
    HTML_INPUT = 39,
    HTML_ISINDEX = 40,
    HTML_KBD = 41,
    HTML_L = 42,
    HTML_LI = 43,
    HTML_LINK = 44,
    HTML_LISTING = 45,
    HTML_LIT = 46,
    HTML_MAP = 47,
    HTML_MENU = 48,
    HTML_NEXTID = 49,
    HTML_OL = 50,
    HTML_OPTION = 51,
    HTML_P = 52,
    HTML_PLAINTEXT = 53,
    HTML_PRE = 54,
    HTML_Q = 55,
    HTML_S = 56,
    HTML_SAMP = 57,
    HTML_SELECT = 58,
    HTML_STRIKE = 59,
    HTML_STRONG = 60,
    HTML_TABLE = 61,
    HTML_TBODY = 62,
    HTML_TD = 63,
    HTML_TEXTAREA = 64,
    HTML_TFOOT = 65,
    HTML_TH = 66,
    HTML_THEAD = 67,
    HTML_TITLE = 68,
    HTML_TR = 69,
    HTML_TT = 70,
    HTML_U = 71,
    HTML_UL = 72,
    HTML_VAR = 73,
    HTML_XMP = 74,
    HTML_ELEMENTS = 75,
};

// Attribute positions, per tag.
enum {
    HTML_A_EFFECT = 0,
    HTML_A_HREF,
    HTML_A_ID,
    HTML_A_METHODS,
    HTML_A_NAME,
    HTML_A_PRINT,
    HTML_A_REL,
    HTML_A_REV,
    HTML_A_SHAPE,
    HTML_A_TITLE,
};
enum { HTML_ADDED_ID = 0, HTML_ADDED_INDEX, HTML_ADDED_LANG };
enum { HTML_AREA_COORDS = 0, HTML_AREA_HREF, HTML_AREA_NOHREF, HTML_AREA_SHAPE };
enum { HTML_ARG_ID = 0, HTML_ARG_INDEX, HTML_ARG_LANG };
enum { HTML_BASE_HREF = 0 };
enum { HTML_BASEFONT_COLOR = 0, HTML_BASEFONT_FACE, HTML_BASEFONT_SIZE };
enum {
    HTML_BODY_ALINK = 0,
    HTML_BODY_BACKGROUND,
    HTML_BODY_BGCOLOR,
    HTML_BODY_LINK,
    HTML_BODY_TEXT,
    HTML_BODY_VLINK,
};
enum { HTML_BR_CLEAR = 0 };
enum { HTML_CAPTION_ALIGN = 0 };
enum { HTML_CITE_ID = 0, HTML_CITE_INDEX, HTML_CITE_LANG };
enum { HTML_CMD_ID = 0, HTML_CMD_INDEX, HTML_CMD_LANG };
enum { HTML_CODE_ID = 0, HTML_CODE_INDEX, HTML_CODE_LANG };
enum { HTML_DD_ID = 0, HTML_DD_INDEX, HTML_DD_LANG };
enum { HTML_DFN_ID = 0, HTML_DFN_INDEX, HTML_DFN_LANG };
enum { HTML_DIR_ID = 0, HTML_DIR_INDEX, HTML_DIR_LANG };
enum { HTML_DL_COMPACT = 0, HTML_DL_ID, HTML_DL_INDEX };
enum { HTML_DT_ID = 0, HTML_DT_INDEX, HTML_DT_LANG };
enum { HTML_EM_ID = 0, HTML_EM_INDEX, HTML_EM_LANG };
enum { HTML_FONT_COLOR = 0, HTML_FONT_FACE, HTML_FONT_SIZE };
enum { HTML_FORM_ACTION = 0, HTML_FORM_ID, HTML_FORM_INDEX, HTML_FORM_LANG, HTML_FORM_METHOD };
enum { HTML_H1_ID = 0, HTML_H1_INDEX, HTML_H1_LANG };
enum { HTML_H2_ID = 0, HTML_H2_INDEX, HTML_H2_LANG };
enum { HTML_H3_ID = 0, HTML_H3_INDEX, HTML_H3_LANG };
enum { HTML_H4_ID = 0, HTML_H4_INDEX, HTML_H4_LANG };
enum { HTML_H5_ID = 0, HTML_H5_INDEX, HTML_H5_LANG };
enum { HTML_H6_ID = 0, HTML_H6_INDEX, HTML_H6_LANG };
enum { HTML_H7_ID = 0, HTML_H7_INDEX, HTML_H7_LANG };
enum { HTML_HR_ALIGN = 0, HTML_HR_NOSHADE, HTML_HR_SIZE, HTML_HR_WIDTH };
enum { HTML_I_ID = 0, HTML_I_INDEX, HTML_I_LANG };
enum {
    HTML_IMAGE_ALIGN = 0,
    HTML_IMAGE_ALT,
    HTML_IMAGE_BORDER,
    HTML_IMAGE_DOCK,
    HTML_IMAGE_HEIGHT,
    HTML_IMAGE_HSPACE,
    HTML_IMAGE_ISMAP,
    HTML_IMAGE_SRC,
    HTML_IMAGE_USEMAP,
    HTML_IMAGE_VSPACE,
    HTML_IMAGE_WIDTH,
};
enum {
    HTML_IMG_ALIGN = 0,
    HTML_IMG_ALT,
    HTML_IMG_BORDER,
    HTML_IMG_DOCK,
    HTML_IMG_HEIGHT,
    HTML_IMG_HSPACE,
    HTML_IMG_ISMAP,
    HTML_IMG_SRC,
    HTML_IMG_USEMAP,
    HTML_IMG_VSPACE,
    HTML_IMG_WIDTH,
};
enum {
    HTML_INPUT_ALIGN = 0,
    HTML_INPUT_CHECKED,
    HTML_INPUT_DISABLED,
    HTML_INPUT_ERROR,
    HTML_INPUT_MAX,
    HTML_INPUT_MAXLENGTH,
    HTML_INPUT_MIN,
    HTML_INPUT_NAME,
    HTML_INPUT_SIZE,
    HTML_INPUT_SRC,
    HTML_INPUT_TYPE,
    HTML_INPUT_VALUE,
};
enum { HTML_ISINDEX_ACTION = 0 };
enum { HTML_KBD_ID = 0, HTML_KBD_INDEX, HTML_KBD_LANG };
enum { HTML_L_ALIGN = 0, HTML_L_ID, HTML_L_INDEX, HTML_L_LANG };
enum { HTML_LI_ID = 0, HTML_LI_INDEX, HTML_LI_LANG, HTML_LI_SRC };
enum { HTML_LINK_HREF = 0, HTML_LINK_IDREF, HTML_LINK_METHODS, HTML_LINK_REL, HTML_LINK_REV };
enum { HTML_LIT_ID = 0, HTML_LIT_INDEX, HTML_LIT_LANG };
enum { HTML_MAP_NAME = 0 };
enum { HTML_MENU_ID = 0, HTML_MENU_INDEX, HTML_MENU_LANG };
enum { HTML_NEXTID_N = 0 };
enum { HTML_OL_COMPACT = 0, HTML_OL_ID, HTML_OL_INDEX, HTML_OL_LANG };
enum { HTML_OPTION_DISABLED = 0, HTML_OPTION_LANG, HTML_OPTION_SELECTED, HTML_OPTION_VALUE };
enum { HTML_P_ALIGN = 0 };
enum { HTML_PRE_ID = 0, HTML_PRE_INDEX, HTML_PRE_LANG };
enum { HTML_Q_ID = 0, HTML_Q_INDEX, HTML_Q_LANG };
enum { HTML_S_ID = 0, HTML_S_INDEX, HTML_S_LANG };
enum { HTML_SAMP_ID = 0, HTML_SAMP_INDEX, HTML_SAMP_LANG };
enum {
    HTML_SELECT_ERROR = 0,
    HTML_SELECT_LANG,
    HTML_SELECT_MULTIPLE,
    HTML_SELECT_NAME,
    HTML_SELECT_SIZE,
};
enum { HTML_STRIKE_ID = 0, HTML_STRIKE_INDEX, HTML_STRIKE_LANG };
enum { HTML_STRONG_ID = 0, HTML_STRONG_INDEX, HTML_STRONG_LANG };
enum {
    HTML_TABLE_ALIGN = 0,
    HTML_TABLE_BORDER,
    HTML_TABLE_BORDERSTYLE,
    HTML_TABLE_CELLPADDING,
    HTML_TABLE_CELLSPACING,
    HTML_TABLE_NOWRAP,
    HTML_TABLE_WIDTH,
};
enum { HTML_TD_ALIGN = 0, HTML_TD_COLSPAN, HTML_TD_NOWRAP, HTML_TD_ROWSPAN, HTML_TD_VALIGN };
enum {
    HTML_TEXTAREA_COLS = 0,
    HTML_TEXTAREA_DISABLED,
    HTML_TEXTAREA_ERROR,
    HTML_TEXTAREA_LANG,
    HTML_TEXTAREA_NAME,
    HTML_TEXTAREA_ROWS,
};
enum { HTML_TH_ALIGN = 0, HTML_TH_COLSPAN, HTML_TH_NOWRAP, HTML_TH_ROWSPAN, HTML_TH_VALIGN };
enum { HTML_TITLE_ID = 0, HTML_TITLE_INDEX, HTML_TITLE_LANG };
enum { HTML_TR_ALIGN = 0, HTML_TR_NOWRAP, HTML_TR_VALIGN };
enum { HTML_TT_ID = 0, HTML_TT_INDEX, HTML_TT_LANG };
enum { HTML_U_ID = 0, HTML_U_INDEX, HTML_U_LANG };
enum { HTML_UL_COMPACT = 0, HTML_UL_ID, HTML_UL_INDEX, HTML_UL_LANG, HTML_UL_PLAIN, HTML_UL_WRAP };
enum { HTML_VAR_ID = 0, HTML_VAR_INDEX, HTML_VAR_LANG };

// Entity numbers: positions in the entity table.
enum HTMLEntity : int32_t {
    HTML_ENT_AElig = 0,
    HTML_ENT_Aacute = 1,
    HTML_ENT_Acirc = 2,
    HTML_ENT_Agrave = 3,
    HTML_ENT_Aring = 4,
    HTML_ENT_Atilde = 5,
    HTML_ENT_Auml = 6,
    HTML_ENT_Ccedil = 7,
    HTML_ENT_ETH = 8,
    HTML_ENT_Eacute = 9,
    HTML_ENT_Ecirc = 10,
    HTML_ENT_Egrave = 11,
    HTML_ENT_Euml = 12,
    HTML_ENT_Iacute = 13,
    HTML_ENT_Icirc = 14,
    HTML_ENT_Igrave = 15,
    HTML_ENT_Iuml = 16,
    HTML_ENT_Ntilde = 17,
    HTML_ENT_Oacute = 18,
    HTML_ENT_Ocirc = 19,
    HTML_ENT_Ograve = 20,
    HTML_ENT_Oslash = 21,
    HTML_ENT_Otilde = 22,
    HTML_ENT_Ouml = 23,
    HTML_ENT_THORN = 24,
    HTML_ENT_Uacute = 25,
    HTML_ENT_Ucirc = 26,
    HTML_ENT_Ugrave = 27,
    HTML_ENT_Uuml = 28,
    HTML_ENT_Yacute = 29,
    HTML_ENT_aacute = 30,
    HTML_ENT_acirc = 31,
    HTML_ENT_aelig = 32,
    HTML_ENT_agrave = 33,
    HTML_ENT_amp = 34,
    HTML_ENT_aring = 35,
    HTML_ENT_atilde = 36,
    HTML_ENT_auml = 37,
    HTML_ENT_ccedil = 38,
    HTML_ENT_copy = 39,
    HTML_ENT_eacute = 40,
    HTML_ENT_ecirc = 41,
    HTML_ENT_egrave = 42,
    HTML_ENT_eth = 43,
    HTML_ENT_euml = 44,
    HTML_ENT_gt = 45,
    HTML_ENT_iacute = 46,
    HTML_ENT_icirc = 47,
    HTML_ENT_igrave = 48,
    HTML_ENT_iuml = 49,
    HTML_ENT_lt = 50,
    HTML_ENT_nbsp = 51,
    HTML_ENT_ntilde = 52,
    HTML_ENT_oacute = 53,
    HTML_ENT_ocirc = 54,
    HTML_ENT_ograve = 55,
    HTML_ENT_oslash = 56,
    HTML_ENT_otilde = 57,
    HTML_ENT_ouml = 58,
    HTML_ENT_quot = 59,
    HTML_ENT_reg = 60,
    HTML_ENT_shy = 61,
    HTML_ENT_szlig = 62,
    HTML_ENT_thorn = 63,
    HTML_ENT_trade = 64,
    HTML_ENT_uacute = 65,
    HTML_ENT_ucirc = 66,
    HTML_ENT_ugrave = 67,
    HTML_ENT_uuml = 68,
    HTML_ENT_yacute = 69,
    HTML_ENT_yuml = 70,
    HTML_ENTITIES = 71,
};
