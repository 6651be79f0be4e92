// The class text generator as one include: the generation run, its styles
// and their file, its errors, the UTF-8 conversions and the text at a
// front-end's edges.
#pragma once

#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"
#include "brelvane/generation_style.h"
#include "brelvane/split_misreadings.h"
#include "brelvane/style_file.h"
#include "brelvane/text_edges.h"
#include "brelvane/utf8.h"
