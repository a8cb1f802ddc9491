// Source: own example of the safe idiom, no public report
void Canvas::mousePressEvent(QMouseEvent *event)
{
    int timestamp = event->timestamp();
    lastPress = timestamp;
}
