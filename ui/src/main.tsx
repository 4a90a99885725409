import { createRoot } from 'react-dom/client';
import { App } from './App';

const rootElement = document.getElementById('root');
if (!rootElement) throw new Error('The page has no element with the id "root".');

// No StrictMode: its doubled effects in development would send commands such as init to the core twice.
createRoot(rootElement).render(<App />);
