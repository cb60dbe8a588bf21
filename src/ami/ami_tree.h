// ami_tree.h — inside the ami module: the parenthesised tree of an AMI parameter file as read
// (ami.cpp), and the checks of its parameters and of their combinations (amiparam.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ami/ami.h"
#include "report/report.h"
#include "ver/ver.h"

// One item of a list: a word, a quoted string (its text without the quotes) or a list.
enum AMI_ITEM_KIND : uint8_t { AI_WORD, AI_STRING, AI_LIST };

struct AMI_ITEM {
  AMI_ITEM_KIND eKind = AI_WORD;
  uint32_t uiLine = 0;    // where it begins
  uint32_t uiOffset = 0;  // its text in the file (files are at most 16 MiB)
  uint32_t uiLength = 0;
  uint32_t uiNode = 0;  // AI_LIST: the list
};

// A parenthesised list: its items lie together in the tree's item block.
struct AMI_NODE {
  uint32_t uiLine = 0;  // of its opening parenthesis
  uint32_t uiFirst = 0;
  uint32_t uiCount = 0;
};

struct AMI_TREE {
  std::string_view szText;  // the whole file
  std::vector<AMI_ITEM> items;
  std::vector<AMI_NODE> nodes;
  int iRoot = -1;  // the first list of the file, or none

  std::span<const AMI_ITEM> Items(uint32_t uiNode) const {
    const AMI_NODE &node = nodes[uiNode];
    return std::span<const AMI_ITEM>(items).subspan(node.uiFirst, node.uiCount);
  }
  std::string_view Text(const AMI_ITEM &item) const {
    return szText.substr(item.uiOffset, item.uiLength);
  }
  // The name of a list: its first item when that is a word, else "".
  std::string_view Name(uint32_t uiNode) const {
    const std::span<const AMI_ITEM> list = Items(uiNode);
    return !list.empty() && list[0].eKind == AI_WORD ? Text(list[0]) : std::string_view();
  }
};

// Texts of the file in findings: strings in their quotes, cut short past 80 characters.
std::string AMI_Shown(const AMI_TREE &tree, const AMI_ITEM &item);
std::string AMI_Shown(std::string_view szText);

// Findings at a line of the file being checked, which carry its name.
void AMI_SetLine(unsigned long ulLine);
#define AMI_ErrorAt(ulLine, id, ...) \
  (AMI_SetLine(ulLine), RPT_ErrorAtLine(id __VA_OPT__(, ) __VA_ARGS__))
#define AMI_WarningAt(ulLine, id, ...) \
  (AMI_SetLine(ulLine), RPT_WarningAtLine(id __VA_OPT__(, ) __VA_ARGS__))

// The row of the reserved parameter of that name in the file's rules' table, or -1.
int AMIPARAM_FindReserved(std::string_view szName);
// True when the reserved parameter of that row may stand in a file of those AMI rules.
bool AMIPARAM_ReservedIn(int iReserved, VER_Id eRules);

// True when the named list under Model_Specific is an AMI parameter (it has a leaf of one, or
// no list but a Description), false when it groups other branches.
bool AMIPARAM_IsParameter(const AMI_TREE &tree, uint32_t uiNode);

// Reads the AMI parameter of the list into param and checks its leaves by the AMI rules of
// eRules; iReserved is its row of the reserved table, or -1 for a model-specific parameter.
void AMIPARAM_Check(const AMI_TREE &tree, uint32_t uiNode, VER_Id eRules, int iReserved,
                    AMI_PARAM &param);

// The rules of the file's parameters together: what one requires or excludes of another.
// ulReservedLine: the line of the Reserved_Parameters branch (0 when the file has none).
void AMIPARAM_CheckFile(const AMI_FILE &file, unsigned long ulReservedLine);

// The rules of the file's use by one model (or, for a file checked alone, by the direction its
// parameters show): the directions of its reserved parameters and what a direction requires.
// uDirectionsDone keeps the directions whose requirements were checked already.
void AMIPARAM_CheckUse(const AMI_FILE &file, const AMI_CONTEXT &context,
                       unsigned long ulReservedLine, unsigned &uDirectionsDone);
