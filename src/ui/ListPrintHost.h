#pragma once

class ListControl;

// The window that prints lists for the list controls inside it (the main window): Ctrl+K on a
// list that its own window does not handle goes to the print engine through here.
class ListPrintHost {
public:
    virtual ~ListPrintHost() = default;
    virtual void printList(ListControl& list) = 0;
};
