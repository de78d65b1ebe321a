// placeholder until the protocol library lands
int vantwire_placeholder() { return 0; }
