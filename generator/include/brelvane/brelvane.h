// The class text generator as one include.
#pragma once

#include "brelvane/add_member_accessors.h"
#include "brelvane/add_member_fields_and_properties.h"
#include "brelvane/clean_declarations.h"
#include "brelvane/exception.h"
#include "brelvane/generate_class_text.h"
#include "brelvane/generation_style.h"
#include "brelvane/line_list.h"
#include "brelvane/utf8.h"
