import type { ReactNode } from 'react';
import './InfoBox.css';

export function InfoBox({ header, children }: { header?: ReactNode; children?: ReactNode }) {
  return (
    <section className="info-box">
      {header && <h3 className="info-box__header">{header}</h3>}
      {children}
    </section>
  );
}
