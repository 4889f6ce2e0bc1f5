#pragma once
#include <string>
#include <vector>

class wxFrame;
class wxSplitterWindow;
class CvsLeftView;
class CvsRightView;
class CShellListCtrl;

namespace testsupport {

// The two explorer panes side by side in a frame of their own, as after the
// start: conversion mode off, folder trees live, mode notices closing at once.
struct Panes {
    Panes();
    ~Panes();
    Panes(const Panes&) = delete;
    Panes& operator=(const Panes&) = delete;

    // The names of a list's rows, in order.
    static std::vector<std::string> Names(CShellListCtrl* list);

    wxFrame* frame = nullptr;
    wxSplitterWindow* split = nullptr;
    CvsLeftView* left = nullptr;
    CvsRightView* right = nullptr;
};

}  // namespace testsupport
