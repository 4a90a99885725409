import { useState } from 'react';
import { EditionEntry } from './EditionEntry';
import './ClientList.css';

// Folded at every start; while folded the legacy entry does not exist, so nothing runs for it.
export function ClientList() {
  const [legacyOpen, setLegacyOpen] = useState(false);
  return (
    <>
      <h2 className="client-list__heading">Game Clients</h2>
      <EditionEntry channelKey="stable" />
      <h2 className="client-list__heading">Other Clients</h2>
      <h3 className="client-list__section">Testing</h3>
      <EditionEntry channelKey="nightly" />
      <button
        type="button"
        className="client-list__section client-list__fold"
        aria-expanded={legacyOpen}
        onClick={() => setLegacyOpen((open) => !open)}
      >
        Legacy
        <svg className="client-list__chevron" viewBox="0 0 24 24" width="12" height="12" aria-hidden="true">
          <path d="M9 6l6 6-6 6" fill="none" stroke="currentColor" strokeWidth="2.5" strokeLinecap="round" />
        </svg>
      </button>
      {legacyOpen && <EditionEntry channelKey="legacy" />}
    </>
  );
}
