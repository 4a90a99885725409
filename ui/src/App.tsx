// The frame every screen stands in; it stays empty until the screens exist.
export function App() {
  return <div style={{ height: '100%' }} />;
}
