// Every Qt Widgets header starts by including this one. The data layer and
// the record classes see this copy first, so a widget header reached from
// there, directly or through another header, stops the build here.
#error "A record class or the data layer includes a widget header: records use core only; widgets belong to src/ui and the windows."
