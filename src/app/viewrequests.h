#pragma once
// The sections' requests become the main window's device signals, which the link carries out.
class GenWindow;
class MainWindow;
class RegWindow;
class StreamWindow;

class ViewRequests
{
public:
    static void relay(MainWindow *window, RegWindow *regWindow, GenWindow *genWindow, StreamWindow *streamWindow);

private:
    // The register table and the configuration panel make the same requests.
    template <class View>
    static void relayRegisterView(MainWindow *window, View *view);
    static void relayStreamView(MainWindow *window, StreamWindow *view);
};
